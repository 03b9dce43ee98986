#include "files/messages.h"

#include "files/cp1250.h"
#include "files/system_error.h"
#include "pages/controls.h"
#include "pages/messages.h"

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

std::string inQuotes(std::string_view text) {
    return "'" + std::string(text) + "'";
}

// "Řádek 84: '13.5' není platné celé číslo.", "Soubor je prázdný: …"
std::string contentsText(const ContentsFault& f) {
    const std::string at = f.line > 0 ? "Řádek " + std::to_string(f.line) + ": " : "";
    switch (f.what) {
    case BadContents::None:
        break;
    case BadContents::NotANumber:
        return at + pages::notANumber(f.text);
    case BadContents::NotAWholeNumber:
        return at + pages::notAWholeNumber(f.text);
    case BadContents::TooManyRows:
        return at + pages::tooManyRows(static_cast<int>(f.number));
    case BadContents::TableEndsEarly:
        return at +
               "tabulka je kratší, než udává její počet řádků n = " + std::to_string(f.number) +
               ": místo jejího " + std::to_string(f.number2) + ". řádku začíná " +
               inQuotes(f.text) + ".";
    case BadContents::InfoTooLong:
        return at + "text vlastnosti projektu je delší než " + std::to_string(f.number) + " znaků.";
    case BadContents::FileEmpty:
        return "Soubor je prázdný: chybí zadání i obě tabulky projektu.";
    case BadContents::FileEndsEarly: {
        const std::string what =
            f.text.empty() ? std::string() : (f.valueLine ? "hodnota " : "") + inQuotes(f.text);
        std::string text = "Soubor končí na řádku " + std::to_string(f.number) +
                           ", chybí řádky od " + std::to_string(f.number + 1) + " (" + what +
                           ") dál, mezi nimi počet řádků tabulky na řádku " +
                           std::to_string(f.number2) + ".";
        if (f.bareCr)
            text += " Řádky v něm končí samotným znakem CR; soubor projektu má konce řádků CR LF "
                    "(nebo LF).";
        return text;
    }
    }
    return at;
}

// "Pole Q_max (Edit13)"
std::string fieldPlace(const std::string& name) {
    const pages::FieldControl* f = pages::findField(name);
    const std::string symbol = f ? pages::plainSymbol(f->symbol) : std::string();
    return "Pole " + (symbol.empty() ? name : symbol + " (" + name + ")");
}

// "Tabulka ZMK-OV, řádek 3, Q"
std::string cellPlace(const UnsavedPlace& p) {
    std::string column = pages::gridColumnMeaning(p.grid, p.col);
    column = column.substr(0, column.find(" – "));
    return "Tabulka " + p.page + ", řádek " + std::to_string(p.row) + ", " +
           (column.empty() ? std::to_string(p.col + 1) : column);
}

std::string infoPlace(const UnsavedPlace& p) {
    return "Vlastnosti projektu, " + p.label;
}

// A place the project file would not give back, and why.
std::string unsavedText(const UnsavedPlace& p) {
    switch (p.what) {
    case Unsaved::RowCount: {
        std::string why = contentsText(p.contents);
        if (!why.empty() && why.back() == '.')
            why.pop_back();
        return fieldPlace(p.field) + ": " + why;
    }
    case Unsaved::CellNotANumber:
        return cellPlace(p) + ": " + inQuotes(p.text) + " není číslo";
    case Unsaved::InfoTooLong:
        return infoPlace(p) + ": text je delší než " + std::to_string(p.number) + " znaků";
    case Unsaved::TextDiffers:
        return fieldPlace(p.field) + ": text by se načetl jinak";
    case Unsaved::RowCountDiffers:
        return fieldPlace(p.field) + ": počet řádků by se načetl jinak";
    case Unsaved::CellDiffers:
        return cellPlace(p) + ": " + inQuotes(p.text) + " by se načetlo jinak";
    case Unsaved::InfoDiffers:
        return infoPlace(p) + ": text by se načetl jinak";
    case Unsaved::NotReopened:
        return "soubor by se znovu neotevřel: " + contentsText(p.contents);
    }
    return fieldPlace(p.field);
}

// A refused save of a project: every place named, up to a screenful.
std::string projectNotSaved(const Status& s) {
    constexpr std::size_t kNamed = 20;
    std::string text = quoted(s.path) + " nebyl uložen, tyto údaje by se z něj znovu nenačetly: ";
    for (std::size_t i = 0; i < s.places.size() && i < kNamed; ++i)
        text += (i > 0 ? "; " : "") + unsavedText(s.places[i]);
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
        return contentsText(s.contents);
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
