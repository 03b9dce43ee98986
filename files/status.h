#pragma once
// How a file operation ended: a code and the facts its message needs (the
// file, the folder or link, the line, the system's error number). The words
// the user reads are made from a Status only at the edges, by the window and
// brolk-cli (files/messages.h), so that a caller tells a refused link from a
// full disk by the code, not by the text.

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace brolk::files {

enum class Code {
    Ok,

    // ---- saving
    NoNameToSave,         // the name is empty
    CannotSave,           // the system refuses the target (osError)
    WriteFailed,          // the system failed while the bytes were written (osError)
    CannotCreate,         // a new file cannot be made (osError)
    FolderMissing,        // a new file's folder does not exist
    FolderNotWritable,    // a new file in a folder the user may not write to (other = folder)
    ReplaceNotPossible,   // an existing file in such a folder (other = folder)
    LinkRefused,          // the program's own file is a symbolic link
    ForeignLink,          // a link of another user (other = the link, empty for the file; user)
    DanglingLink,         // the link leads to a file that does not exist
    IsPipe,               // the target is a pipe
    IsSocket,             // … a socket
    IsDevice,             // … a device
    NotRegular,           // … something else that is not a regular file
    WriteProtected,       // the file has no write permission
    HardLinks,            // the file has `number` hard links
    OwnerNotKept,         // the owner `number`, group `number2` cannot be kept
    FolderNotSynced,      // written, but its folder is not on the disk (osError)
    ProjectNotSaved,      // the saved bytes would not give these `places` back
    RowCountNotSaved,     // a table's row count cannot be saved (contents: why)
    SectionType,          // a section is saved only as .dxf or .svg
    SectionNotComputed,   // no computed row with a basin depth and length
    SectionRowIncomplete, // row `number` lacks h1, h2, hd or the basin length
    SectionNoCrest,       // the page does not know the crest height

    // ---- opening
    NoNameToOpen,    // the name is empty
    CannotOpen,      // the system refuses to open it (osError)
    OpenNotRegular,  // a device, a pipe or a socket
    ProjectTooLarge, // larger than `number` bytes
    CannotRead,      // the system failed while reading (osError)
    ProjectContents, // the contents are not a project (contents: line and fault)

    // ---- a rating table read into a ZMK page (path: the file, when named)
    TableNoName,          // the name is empty
    TableCannotOpen,      // the system refuses to open or read it (osError)
    TableNotRegular,      // a device, a pipe or a socket
    TableTooLarge,        // larger than the largest table file
    TableEmpty,           // no line with values
    TableOnlyHeader,      // a header and no line with values
    TableTooManyRows,     // `number` rows, the page holds `number2`
    TableValueMissing,    // line, column, other = quantity; the row has `number` values
    TableNotANumber,      // line, column, other = quantity, detail = the text; decimal mark
    TableFlowNotPositive, // line, column, other = quantity, detail = the text
    ColumnUnknown,        // a column name that is none of the four (detail)
    ColumnTwice,          // the quantity `other` named twice
    ColumnMissing,        // the quantity `other` not named
};

// What is wrong with the contents of a project file at a line of it
// (ProjectContents), or with a row count that cannot be saved
// (RowCountNotSaved, no line).
enum class BadContents : std::uint8_t {
    None,
    NotANumber,      // a cell `text` of a table that is not a number
    NotAWholeNumber, // a row count `text` that is not a whole number
    TooManyRows,     // a row count `number` above the largest table
    TableEndsEarly,  // a table of `number` rows meets the line `text` where its row `number2`
                     // belongs
    InfoTooLong,     // a text of the title block longer than `number` characters
    FileEmpty,       // not a line at all
    FileEndsEarly,   // the file ends at line `number`, before the row count on line `number2`
};

struct ContentsFault {
    BadContents what = BadContents::None;
    int line = 0; // of the file, from 1; 0 for none
    std::string text;
    std::uint64_t number = 0;
    std::uint64_t number2 = 0;
    // FileEndsEarly: `text` is the first fixed line missing (empty when
    // none is), or the key line whose value is; its lines end with CR alone.
    bool valueLine = false;
    bool bareCr = false;

    bool operator==(const ContentsFault&) const = default;
};

// A place of the inputs a project file would not give back (ProjectNotSaved).
enum class Unsaved : std::uint8_t {
    RowCount,        // the row count in `field` cannot be saved (contents says why)
    CellNotANumber,  // a cell of a table holds `text`, not a number
    InfoTooLong,     // the title-block entry `label` is longer than `number` characters
    TextDiffers,     // the text of `field` would come back otherwise
    RowCountDiffers, // the row count of `field` would come back otherwise
    CellDiffers,     // the cell `text` would come back otherwise
    InfoDiffers,     // the title-block entry `label` would come back otherwise
    NotReopened,     // the file would not open again (contents says why)
};

struct UnsavedPlace {
    Unsaved what = Unsaved::TextDiffers;
    std::string field; // a field's name
    // A cell: its table's grid and the page the table is named by; its
    // column (from 0) and row (from 1).
    std::string grid;
    std::string page;
    int col = -1;
    int row = -1;
    std::string label; // an entry of the title block
    std::string text;  // the text of the cell
    std::uint64_t number = 0;
    ContentsFault contents;

    bool operator==(const UnsavedPlace&) const = default;
};

// Every code, for whoever must cover them all (a test, a table of messages).
inline constexpr Code kLastCode = Code::ColumnMissing;

struct Status {
    Code code = Code::Ok;
    std::string path;  // the file as the user named it
    std::string other; // a second name: a folder, a link
    std::string user;  // the owner of a link
    std::string detail;
    ContentsFault contents;
    std::vector<UnsavedPlace> places;
    std::uint64_t number = 0;
    std::uint64_t number2 = 0;
    int osError = 0; // errno
    int line = 0;    // of the file, from 1
    int column = 0;  // of the line, from 1
    char decimal = '.';

    bool ok() const { return code == Code::Ok; }
    // True when the operation failed, as std::error_code.
    explicit operator bool() const { return !ok(); }

    static Status failure(Code code, std::string path, int osError = 0) {
        Status s;
        s.code = code;
        s.path = std::move(path);
        s.osError = osError;
        return s;
    }
};

// A value or the Status of the failure that kept it from being made.
template <class T> class Result {
  public:
    Result(T value) : v_(std::move(value)) {}
    Result(Status failure) : v_(std::move(failure)) {}

    bool has_value() const { return v_.index() == 0; }
    explicit operator bool() const { return has_value(); }
    const T& value() const { return std::get<0>(v_); }
    T& value() { return std::get<0>(v_); }
    const T& operator*() const { return value(); }
    const Status& error() const { return std::get<1>(v_); }

  private:
    std::variant<T, Status> v_;
};

} // namespace brolk::files
