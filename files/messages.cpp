#include "files/messages.h"

#include "files/cp1250.h"
#include "files/system_error.h"

#include <cerrno>

namespace brolk::files {

namespace {

std::string quoted(const std::string& path) {
    return "Soubor '" + displayName(path) + "'";
}

std::string cannotSave(const Status& s, const std::string& reason) {
    return quoted(s.path) + " nelze uložit: " + reason + ".";
}

std::string cannotCreate(const Status& s, const std::string& reason) {
    return quoted(s.path) + " nelze vytvořit: " + reason + ".";
}

std::string cannotOpen(const Status& s, const std::string& reason) {
    return quoted(s.path) + " nelze otevřít: " + reason + ".";
}

std::string notWritable(const Status& s) {
    return "do složky '" + displayName(s.other) + "' nelze zapisovat";
}

std::string megabytes(std::uint64_t bytes) {
    return std::to_string((bytes + (1 << 20) - 1) >> 20) + " MB";
}

// A refused save of a project: every place named, up to a screenful.
std::string projectNotSaved(const Status& s) {
    constexpr std::size_t kNamed = 20;
    std::string text = quoted(s.path) + " nebyl uložen, tyto údaje by se z něj znovu nenačetly: ";
    for (std::size_t i = 0; i < s.places.size() && i < kNamed; ++i)
        text += (i > 0 ? "; " : "") + s.places[i];
    if (s.places.size() > kNamed)
        text += "; a dalších " + std::to_string(s.places.size() - kNamed);
    return text + ". Opravte je; dosavadní soubor zůstává beze změny.";
}

// "Soubor „p“: " before a fault of a rating table's contents, when the file is named.
std::string inTable(const Status& s, const std::string& text) {
    return s.path.empty() ? text : "Soubor „" + asValidUtf8(s.path) + "“: " + text;
}

std::string tableCell(const Status& s) {
    return "Řádek " + std::to_string(s.line) + ", sloupec " + std::to_string(s.column) + " (" +
           s.other + ")";
}

std::string tableText(const Status& s) {
    switch (s.code) {
    case Code::TableEmpty:
        return "Soubor neobsahuje žádný řádek s hodnotami.";
    case Code::TableOnlyHeader:
        return "Soubor neobsahuje žádný řádek s hodnotami (jen záhlaví).";
    case Code::TableTooManyRows:
        return "Soubor má " + std::to_string(s.number) +
               " řádků s hodnotami, tabulka stránky jich pojme nejvýš " +
               std::to_string(s.number2) + ".";
    case Code::TableValueMissing:
        return tableCell(s) + ": chybí hodnota, řádek má jen " + std::to_string(s.number) +
               (s.number == 1  ? " sloupec."
                : s.number < 5 ? " sloupce."
                               : " sloupců.");
    case Code::TableNotANumber:
        return tableCell(s) + ": '" + s.detail + "' není platné číslo" +
               (s.detail.empty() ? ""
                                 : " (desetinná značka je „" + std::string(1, s.decimal) + "“)") +
               ".";
    case Code::TableFlowNotPositive:
        return tableCell(s) + ": průtok musí být větší než 0, je " + s.detail + ".";
    default:
        return {};
    }
}

} // namespace

std::string statusText(const Status& s) {
    switch (s.code) {
    case Code::Ok:
        return "";
    case Code::NoNameToSave:
        return "Soubor nelze uložit: není zadán název.";
    case Code::CannotSave:
    case Code::WriteFailed:
        return cannotSave(s, systemReason(s.osError));
    case Code::CannotCreate:
        return cannotCreate(s, systemReason(s.osError));
    case Code::FolderMissing:
        return cannotCreate(s, "složka neexistuje");
    case Code::FolderNotWritable:
        return cannotCreate(s, notWritable(s));
    case Code::ReplaceNotPossible:
        // The new contents go to a file beside the old one, which then takes its place.
        return cannotSave(s, notWritable(s) + ", a soubor proto nelze bezpečně nahradit");
    case Code::LinkRefused:
        return cannotSave(s, "soubor výsledků je symbolický odkaz a přes odkaz se nezapisuje; "
                             "odstraňte odkaz nebo zvolte jinou složku");
    case Code::ForeignLink:
        return cannotSave(
            s, (s.other.empty() ? std::string("soubor") : "'" + displayName(s.other) + "'") +
                   " je symbolický odkaz jiného uživatele (" +
                   (s.user.empty() ? "č. " + std::to_string(s.number) : s.user) +
                   ") a odkazy jiných uživatelů se nenásledují");
    case Code::DanglingLink:
        return cannotSave(s, "symbolický odkaz vede na soubor, který neexistuje");
    case Code::IsPipe:
        return cannotSave(s, "není to obyčejný soubor, ale roura");
    case Code::IsSocket:
        return cannotSave(s, "není to obyčejný soubor, ale socket");
    case Code::IsDevice:
        return cannotSave(s, "není to obyčejný soubor, ale zařízení");
    case Code::NotRegular:
        return cannotSave(s, "není to obyčejný soubor");
    case Code::WriteProtected:
        return cannotSave(s, "soubor je chráněn proti zápisu");
    case Code::HardLinks:
        return cannotSave(s, "soubor má " + std::to_string(s.number) +
                                 " pevné odkazy a uložení by je rozdělilo; uložte ho pod "
                                 "jiným názvem");
    case Code::OwnerNotKept:
        return cannotSave(s, "vlastníka souboru (uživatel " + std::to_string(s.number) +
                                 ", skupina " + std::to_string(s.number2) + ") nelze zachovat");
    case Code::FolderNotSynced:
        return quoted(s.path) +
               " byl zapsán, ale jeho složku nelze uložit na disk: " + systemReason(s.osError) +
               ".";
    case Code::ProjectNotSaved:
        return projectNotSaved(s);
    case Code::RowCountNotSaved:
    case Code::ProjectContents:
        return s.detail;
    case Code::SectionNotComputed:
        return "Řez nelze uložit: stránka nemá spočtený řádek s hloubkou vývaru a jeho délkou "
               "(spusťte výpočet).";
    case Code::SectionRowIncomplete:
        return "Řez nelze uložit: řádek " + std::to_string(s.number) +
               " nemá hloubky h₁, h₂, hd nebo délku vývaru Lv.";
    case Code::SectionNoCrest:
        return "Řez nelze uložit: stránka nezná výšku přelivné hrany.";
    case Code::SectionType:
        return "Řez se ukládá jako .dxf nebo .svg: " + s.path;
    case Code::NoNameToOpen:
        return "Soubor nelze otevřít: není zadán název.";
    case Code::CannotOpen:
        return cannotOpen(s, systemReason(s.osError));
    case Code::OpenNotRegular:
        return cannotOpen(s, "není to obyčejný soubor (zařízení, roura nebo socket)");
    case Code::ProjectTooLarge:
        return quoted(s.path) + " je příliš velký na soubor projektu (nejvýše " +
               megabytes(s.number) + ").";
    case Code::CannotRead:
        return quoted(s.path) + " nelze přečíst: " + systemReason(s.osError) + ".";
    case Code::TableNoName:
        return "Soubor „“ nelze otevřít: není zadán název.";
    case Code::TableCannotOpen:
        return "Soubor „" + asValidUtf8(s.path) + "“ nelze otevřít: " + systemReason(s.osError) +
               ".";
    case Code::TableNotRegular:
        return "Soubor „" + asValidUtf8(s.path) +
               "“ nelze otevřít: není to obyčejný soubor (zařízení, roura nebo socket).";
    case Code::TableTooLarge:
        return "Soubor „" + asValidUtf8(s.path) + "“ nelze otevřít: soubor je větší než 256 MB.";
    case Code::TableEmpty:
    case Code::TableOnlyHeader:
    case Code::TableTooManyRows:
    case Code::TableValueMissing:
    case Code::TableNotANumber:
    case Code::TableFlowNotPositive:
        return inTable(s, tableText(s));
    case Code::ColumnUnknown:
        return "Neznámý sloupec '" + s.detail +
               "': sloupce se jmenují Q, hd, h, vp, nečtený sloupec je „-“.";
    case Code::ColumnTwice:
        return "Sloupec " + s.other + " je zadán dvakrát.";
    case Code::ColumnMissing:
        return "Chybí sloupec " + s.other + " (zadejte Q, hd, h i vp).";
    }
    return "Chyba souboru č. " + std::to_string(static_cast<int>(s.code)) + ".";
}

std::optional<std::string> errorText(const Status& s) {
    if (s.ok())
        return std::nullopt;
    return statusText(s);
}

} // namespace brolk::files
