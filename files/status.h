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
    RowCountNotSaved,     // a table's row count cannot be saved (detail: why)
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
    ProjectContents, // the contents are not a project (detail: line and fault)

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

// Every code, for whoever must cover them all (a test, a table of messages).
inline constexpr Code kLastCode = Code::ColumnMissing;

struct Status {
    Code code = Code::Ok;
    std::string path;  // the file as the user named it
    std::string other; // a second name: a folder, a link
    std::string user;  // the owner of a link
    std::string detail;
    std::vector<std::string> places;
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
