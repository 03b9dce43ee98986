#pragma once
// brolk-cli's own messages in the user's words (Czech), each written once and
// named by what went wrong.

#include <initializer_list>
#include <string>
#include <string_view>

namespace brolk::cli {

// The faults of a command line; `detail` is the switch or text concerned.
enum class Usage {
    NeedsValue,     // "--csv potřebuje hodnotu"
    DecimalMark,    // --decimal other than "," or "."
    VaryTwice,      // a second --vary
    ReportDirEmpty, // --report-dir ""
    UnknownSwitch,  // a switch brolk-cli does not know
    OnePage,        // a second page
    NotInBatch,     // a switch a batch does not take
    JobsCount,      // --jobs not a number from 1 to 9999
    BatchNeedsList, // --batch without its list
};

std::string usageMessage(Usage fault, std::string_view detail = {});

// Every other text brolk-cli writes: headings, notices and the faults of a
// run. The comment names the values a text takes, in order.
enum class Text {
    Usage,                    // the short usage of a single run
    BatchUsage,               // the short usage of --batch
    MoreHelp,                 // after the usage of a run without arguments
    HelpIntro,                // --help: what brolk-cli does and the heading of the pages
    HelpNotCalculating,       // --help: after a page that does not calculate yet
    HelpSwitches,             // --help: the switches up to the fields of --set
    HelpRowCounts,            // --help: {indent, the row-count fields}
    HelpSwitchesRest,         // --help: the rest of the switches, exit codes and examples
    SetNeedsNameText,         // {the --set argument}
    SetNeedsNameTextBare,     // a --set without "=" on a line of a batch list
    CellForm,                 // {the name}
    UnknownGrid,              // {the grid name}
    CellOutside,              // {the cell name}
    BadRadioItem,             // {group, text}
    UnknownField,             // {the name}
    RowCountNotPositive,      // {"page, " or "", field, count}
    InfoNeedsKey,             // {the --info argument}
    InfoTooLong,              // {key, most characters}
    UnknownPage,              // {the page as typed}
    FieldsAlone,              // --fields with other switches
    PageNotCalculating,       // {page}
    TableColumnsWithoutTable, // --table-columns without --table
    TableNeedsRatingPage,     // --table on a page without an input table
    FileFault,                // {file name, fault}
    Notice,                   // {text}: a notice on the error output
    ControlCharsSaved,        // {the texts, listed}
    NotCp1250,                // {where, characters}
    ExportsNeedPage,          // --csv, --pdf, --section or --vary without a page
    VaryNeedsField,           // {the --vary argument}
    VaryFieldRefused,         // {field, page}
    MessageLine,              // {the message field}
    FingerprintLine,          // {fingerprint}
    VariantsHeading,          // {field, ", symbol" or ""}
    ChecksHeading,            // {count}
    RowWord,                  // {row}: a finding's or comparison's row
    Action,                   // {what to do}
    Reviewed,                 // {": comment" or ""}
    StaleReview,              // {page, key, comment}
    ComparisonsHeading,       // heading of the classical relations
    Classically,              // {value}
    AlternativesHeading,      // heading of the basin alternatives
    Yes,                      // a yes in a table
    No,                       // a no in a table
    Elements,                 // {elements}
    Unsuitable,               // before the reason of a type that does not apply
    OutOfMemory,              // the run ran out of memory
    Unexpected,               // {what}: an exception nobody expected
    UnexpectedBare,           // a fault without any text
    FolderUnreadable,         // {path}
    ListUnopenable,           // {path}
    ListUnreadable,           // {path}
    BatchNeedsPage,           // a design with no page
    ReportFolderUncreatable,  // {folder}
    UnclosedQuotes,           // a list line with an odd quote
    NotOnListLine,            // {word}
    BatchFailed,              // {failed, designs}
    ReadOutput,               // --fields: an output field
    ReadMessages,             // --fields: the message field
    ReadFixed,                // --fields: a fixed field
    ReadOptional,             // --fields: an input that may stay empty
    ReadWhole,                // --fields: an input of a whole number
    ReadOnlyWhen,             // {the choice}: an input read only with a choice
    FieldsHeading,            // {page, tab caption}
    ColName,                  // --fields column
    ColSymbol,                // --fields column
    ColUnit,                  // --fields column
    ColDefault,               // --fields column
    ColRequired,              // --fields column
    ColMeaning,               // --fields column
    ColColumn,                // --fields column of a table
    ColHeader,                // --fields column of a table
    RadiosHeading,            // --fields: heading of the choice groups
    RadioDefault,             // {item}
    ItemField,                // {field}: the field an item takes its value from
    GridsHeading,             // --fields: heading of the tables
    InputGrid,                // {grid, rows}
    ResultGrid,               // {rows}
    AltColType,               // basin alternatives column
    AltColApplies,            // basin alternatives column
    AltColExcavation,         // basin alternatives column
    PdfModuleRefused,         // {module, why}: the PDF module not loaded
    PdfNoFolder,              // {module name}: brolk-cli's own folder unknown
    PdfNotInstalledCopy,      // {program, installed program, module name}
    PdfWhyNotAbsolute,        // why the module is refused
    PdfWhyNotRegular,         // why the module is refused
    PdfWhatFile,              // the module file, in a reason
    PdfWhatFolder,            // {folder}: a folder on the module's path, in a reason
    PdfWhyDangling,           // {what}
    PdfWhyOwner,              // {what, owner}
    PdfWhyWritable,           // {what}
    PdfNotInstalled,          // {module name, path looked at}
    PdfNotLoaded,             // {module, " (reason)" or ""}
    PdfNoEntry,               // {module}
    DesignFolder,             // the report folder of a design whose file has no usable name
};

// The text of `key` with its values `args` (missing values are empty).
std::string message(Text key, std::initializer_list<std::string_view> args = {});

} // namespace brolk::cli
