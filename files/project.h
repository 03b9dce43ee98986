#pragma once
// The project file: the inputs of the pages as a positional text file in
// Windows-1250 with CR LF line ends (112 fixed lines, then the rows of the
// two entered rating tables), and after them, when there are any, the title
// block of the project and the inputs of pages beyond the eight the fixed
// lines were laid out for.

#include "files/atomic_write.h"
#include "pages/checks.h"
#include "pages/registry.h"
#include "pages/state.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace brolk::files {

// The largest project file that is opened. Two tables of 1,000,000 rows with
// long numbers stay below it; a larger file is refused, not read.
inline constexpr std::uint64_t kMaxProjectBytes = std::uint64_t{128} << 20;

// The title block of the project, printed at the head of every report: the
// structure and who answers for its design. Texts of one line each.
// The first seven entries are always saved together; the later ones only
// when they hold a text, so that a file without them is saved as before.
struct ProjectInfo {
    enum Key : int {
        Akce,
        Objekt,
        Stupen,
        Zpracoval,
        Kontroloval,
        Datum,
        Priloha,
        Revize,
        Investor,
        Zhotovitel
    };
    static constexpr int kCount = 10;
    static constexpr int kAlwaysSaved = 7;
    std::array<std::string, kCount> values;
    // Findings the designer reviewed ("posouzeno"), saved in the same block
    // as key lines "posouzeno=" with "PAGE KEY COMMENT" after them.
    std::vector<pages::ReviewMark> reviews;

    const std::string& operator[](Key k) const { return values[static_cast<std::size_t>(k)]; }
    std::string& operator[](Key k) { return values[static_cast<std::size_t>(k)]; }
    bool empty() const; // no title entry (the marks aside)
    bool operator==(const ProjectInfo&) const = default;
};

// The longest text of a title-block entry, in characters (a longer one is
// refused on saving and in a file that is opened).
inline constexpr std::size_t kMaxInfoChars = 4000;

// The entries in the order of the title block: the key that brolk-cli --info
// and the project file name them by, and the label of the title block.
struct InfoEntry {
    const char* key;   // "stupen"
    const char* label; // "Stupeň dokumentace"
};
inline constexpr InfoEntry kInfoEntries[ProjectInfo::kCount] = {
    {"akce", "Akce"},
    {"objekt", "Objekt"},
    {"stupen", "Stupeň dokumentace"},
    {"zpracoval", "Zpracoval"},
    {"kontroloval", "Kontroloval"},
    {"datum", "Datum"},
    {"priloha", "Číslo přílohy"},
    {"revize", "Revize"},
    {"investor", "Investor"},
    {"zhotovitel", "Zhotovitel"},
};
// The order in which the dialog and the title block of a report list them.
inline constexpr ProjectInfo::Key kInfoOrder[ProjectInfo::kCount] = {
    ProjectInfo::Akce,   ProjectInfo::Objekt,    ProjectInfo::Investor,    ProjectInfo::Zhotovitel,
    ProjectInfo::Stupen, ProjectInfo::Zpracoval, ProjectInfo::Kontroloval, ProjectInfo::Datum,
    ProjectInfo::Revize, ProjectInfo::Priloha};
// The entry of a key ("stupen"), -1 when there is none.
int infoIndex(std::string_view key);
// A text as an entry keeps it: one line, every control character (a line
// break, a tab) a blank.
std::string infoText(std::string_view text);

// The key line of a review mark in the project file, and its text line.
inline constexpr std::string_view kReviewKey = "posouzeno";
std::string reviewLine(const pages::ReviewMark& mark);
// A text line read back; none when it is not one.
std::optional<pages::ReviewMark> readReviewLine(std::string_view line);

// A page as the project file sees it: its name, its kind and the field of
// each input quantity ("" where the page has none). The fixed lines hold the
// inputs of the eight pages they were laid out for; a page added later has
// no fixed line of its own, and each of its inputs is kept in the block after
// the tables as a key line "PAGE.KEY=" ("VMK-OV2.sigma=") and a line with its
// text. A file without such lines (saved before the page existed) gives the
// page the value of the fixed line of its kind, as every page of that kind
// gets it. Its rating table and row count stay those of its kind.
struct ProjectPage {
    std::string idText; // "VMK-OV"
    pages::Rating rating = pages::Rating::Computed;
    pages::Inflow inflow = pages::Inflow::Weir;
    pages::Basin basin = pages::Basin::Plain;
    std::array<std::string, pages::kInputCount> inputs; // by pages::In
};
// The pages of the registry in tab order: the pages a project holds.
const std::vector<ProjectPage>& registryPages();
// The key of an input quantity in a page's own key line ("sigma").
std::string_view inputKey(pages::In quantity);

// Saves the inputs of `s` to `path` ("Uložit"). The file is made in memory
// and read back first: a save whose file would not give back every input
// (a row count that is not a whole number, a cell that is not a number, a
// title-block entry above kMaxInfoChars) is refused naming each of them.
// Control characters in fields and entries are saved as blanks. The previous
// file is replaced only when the whole new file was written. Returns the
// Status; on failure nothing on disk changed.
Status saveProject(const pages::State& s, const std::string& path);
// The same with the title block. A title block with no text is not written,
// so that such a file is the file of the inputs alone. Otherwise it follows
// the last row of the second table, where the reading of the fixed lines and
// of the tables never looks: a title line "Vlastnosti projektu:", then for
// each entry a key line ("akce=") and a line with its text.
Status saveProject(const pages::State& s, const ProjectInfo& info, const std::string& path,
                   const std::vector<ProjectPage>& pages = registryPages());

// The bytes "Uložit" would write for `s` and `info`, handed to `put` piece
// by piece. Returns Code::RowCountNotSaved when the inputs cannot be saved (a
// row count that is not a whole number); then nothing is handed over.
Status produceProject(const pages::State& s, const ProjectInfo& info, const ByteSink& put,
                      const std::vector<ProjectPage>& pages = registryPages());
// The bytes of the title block alone, the last part of those bytes (none for
// a title block without text).
void produceInfo(const ProjectInfo& info, const ByteSink& put);
// The fields (by window name) and title-block entries whose texts hold line
// breaks or other control characters, which the project file saves as blanks
// (each text keeps its one line), in the order of the file.
std::vector<std::string>
textsWithControlCharacters(const pages::State& s, const ProjectInfo& info = {},
                           const std::vector<ProjectPage>& pages = registryPages());

// Opens `path` into `s` ("Otevrit"): all or nothing. Only a regular file of
// at most kMaxProjectBytes is read, line by line. Returns the Status; on
// failure `s` is unchanged.
Status openProject(pages::State& s, const std::string& path, char separator);
// The same with the title block: `info` gets the file's (empty when the file
// has none); on error it is unchanged too.
Status openProject(pages::State& s, ProjectInfo& info, const std::string& path, char separator,
                   const std::vector<ProjectPage>& pages = registryPages());

// A saved text that loses characters: the code page has no place for them
// and the file gets "?" instead.
struct LostCharacters {
    std::string where; // the field ("Edit9") or cell ("StringGrid2:COL:ROW")
    std::string chars; // the characters lost, each once, in order of appearance
};
// What saving `s` (and `info`) would lose, in the order of the file.
std::vector<LostCharacters>
charactersLostOnSaving(const pages::State& s, const ProjectInfo& info = {},
                       const std::vector<ProjectPage>& pages = registryPages());

} // namespace brolk::files
