#include "cli/cli.h"

#include "cli/batch.h"
#include "cli/pdf.h"
#include "files/atomic_write.h"
#include "files/cp1250.h"
#include "files/csv.h"
#include "files/project.h"
#include "files/report.h"
#include "pages/checks.h"
#include "pages/controls.h"
#include "pages/engine.h"
#include "pages/state.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>

namespace brolk::cli {

using namespace pages;
namespace fs = std::filesystem;

namespace {

const char* kUsage =
    "Použití: brolk-cli [--project SOUBOR] [--set JMÉNO=TEXT]... [--info KLÍČ=TEXT]...\n"
    "                   [--save SOUBOR] [--json] [--report-dir SLOŽKA] [--csv SOUBOR]\n"
    "                   [--pdf SOUBOR] [--strict] [STRÁNKA]\n"
    "         brolk-cli --fields STRÁNKA [--json]\n"
    "         brolk-cli --help | --version\n";

// The full help: the pages, every switch and the names --set takes.
std::string helpText() {
    std::string h = kUsage;
    h += "\nSpočítá jednu stránku Brolku bez okna: otevře projekt, nastaví zadané texty,\n"
         "stiskne tlačítko návrhu stránky a vypíše výstupní pole a tabulku výsledků.\n"
         "Stránka VMK zapíše soubor výsledků k_VMK_….txt do aktuální složky, jako v okně\n"
         "(nebo do složky --report-dir).\n\n"
         "STRÁNKA (velikost písmen nerozhoduje; platí i popisek záložky okna, s mezerami\n"
         "i bez nich, např. \"VMK-S+M-OV\"):\n";
    for (const PageSpec& p : pageSpecs()) {
        h += "  " + p.idText + std::string(11 - std::min<std::size_t>(p.idText.size(), 10), ' ') +
             p.tabCaption;
        if (!pageCalculates(p.id))
            h += "  (zatím nepočítá)";
        h += "\n";
    }
    h += "\nPřepínače:\n"
         "  --project SOUBOR  otevře soubor projektu (jako „Otevrit“ v okně)\n"
         "  --set JMÉNO=TEXT  před výpočtem vloží TEXT do prvku okna; lze opakovat,\n"
         "                    uplatní se v zadaném pořadí po otevření projektu. JMÉNO je:\n"
         "                      EditN                    pole (Edit13 je Q_max stránky VMK-OV);\n";
    // The row-count fields of the ZMK pages.
    std::string counts;
    for (const PageSpec& p : pageSpecs())
        if (!p.rowCountField.empty())
            counts += (counts.empty() ? "" : ", ") + p.rowCountField;
    const std::string indent(47, ' ');
    h += indent + "pole s počtem řádků (" + counts + ")\n" + indent + "hned nastaví tabulky\n";
    h += "                      RadioGroupN              skupina voleb, TEXT je číslo volby od 0\n"
         "                      StringGridN:COL:ROW      buňka tabulky: COL sloupec od 0, ROW\n"
         "                                               řádek (0 je záhlaví, data od 1)\n"
         "  --info KLÍČ=TEXT  údaj záhlaví protokolu (jako „Vlastnosti projektu…“); KLÍČ je\n"
         "                    akce, objekt, stupen (stupeň dokumentace), zpracoval,\n"
         "                    kontroloval, datum nebo priloha (číslo přílohy); lze opakovat\n"
         "  --save SOUBOR     uloží vstupy do souboru projektu (jako „Uložit“)\n"
         "  --json            vypíše výsledek jako JSON (UTF-8; klíče popisuje README);\n"
         "                    klíč \"checks\" nese nálezy kontroly návrhu:\n"
         "                    {\"severity\", \"field\", \"row\", \"text\"}\n"
         "  --report-dir SLOŽKA\n"
         "                    složka pro soubory výsledků k_VMK_….txt (jinak aktuální)\n"
         "  --csv SOUBOR      po výpočtu uloží tabulku výsledků jako CSV (UTF-8)\n"
         "  --pdf SOUBOR      po výpočtu uloží protokol výpočtu jako PDF\n"
         "  --strict          návratový kód 3, když kontrola návrhu najde chybu nebo\n"
         "                    varování nebo když stránka zadání odmítla svou zprávou\n"
         "  --fields STRÁNKA  vypíše prvky stránky: pole (název, symbol, význam, jednotka,\n"
         "                    výchozí text, povinné či ne), skupiny voleb a tabulky;\n"
         "                    s --json jako JSON\n"
         "  --batch SEZNAM|SLOŽKA [--report-dir SLOŽKA] [--jobs N] [STRÁNKA]\n"
         "                    spočítá mnoho návrhů v jednom procesu: v SEZNAMU je na\n"
         "                    řádku soubor projektu, případně stránka a položky\n"
         "                    --set JMÉNO=TEXT (cestu s mezerami v uvozovkách, # začíná\n"
         "                    poznámku), nebo SLOŽKA souborů projektu; vypíše na každý\n"
         "                    návrh jeden řádek JSON (klíče jako --json a \"project\",\n"
         "                    \"design\"), soubory výsledků do složky návrhu pod\n"
         "                    --report-dir; --jobs N návrhů naráz (jinak 4 na jádro)\n"
         "  --help            tato nápověda\n"
         "  --version         verze programu\n"
         "\nPo výpočtu vypíše nálezy kontroly návrhu (chyba, varování, poznámka) na chybový\n"
         "výstup, s --json do klíče \"checks\".\n"
         "\nSoubor se ukládá přes symbolický odkaz, jen když odkaz patří vám nebo vlastníku\n"
         "složky, v níž leží; soubor výsledků se přes odkaz neukládá nikdy.\n"
         "\nNávratový kód: 0 výpočet doběhl, 1 skončil chybou, 2 chybné použití,\n"
         "3 (jen s --strict) kontrola návrhu našla chybu nebo varování.\n"
         "\nPříklad:\n"
         "  brolk-cli --project hraz.txt --set Edit24=2 --set StringGrid2:0:2=12.5 ZMK-OV\n"
         "Co znamenají pole stránky:\n"
         "  brolk-cli --fields vmk-s+m-ov\n";
    return h;
}

std::string jsonString(std::string_view text) {
    // Whatever the bytes, the output is valid UTF-8.
    const std::string s = files::asValidUtf8(text);
    std::string o = "\"";
    for (unsigned char c : s) {
        switch (c) {
        case '"':
            o += "\\\"";
            break;
        case '\\':
            o += "\\\\";
            break;
        case '\n':
            o += "\\n";
            break;
        case '\r':
            o += "\\r";
            break;
        case '\t':
            o += "\\t";
            break;
        default:
            if (c < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", c);
                o += buf;
            } else {
                o += static_cast<char>(c);
            }
        }
    }
    return o + "\"";
}

std::string jsonOpt(const std::optional<std::string>& s) {
    return s ? jsonString(*s) : "null";
}

std::string jsonGrid(const State& s, const std::string& name) {
    const Grid& g = s.grids.at(name);
    std::string o = "{\"name\": " + jsonString(name) +
                    ", \"rows\": " + std::to_string(g.rowCount()) + ", \"cells\": [";
    for (int r = 0; r < g.rowCount(); ++r) {
        o += r ? ", [" : "[";
        for (int c = 0; c < g.colCount(); ++c)
            o += (c ? ", " : "") + jsonString(g.cell(c, r));
        o += "]";
    }
    return o + "]}";
}

// "h<sub>n</sub>" -> "h_n" for the plain listing; the message field by its name.
std::string plainLabel(const FieldSpec& f) {
    const std::string s = plainSymbol(f.symbol);
    return s.empty() ? f.name : s;
}

// Display width of a UTF-8 text (code points).
std::size_t width(std::string_view s) {
    std::size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80)
            ++n;
    return n;
}

void printGrid(std::ostream& out, const Grid& g) {
    const auto cols = static_cast<std::size_t>(g.colCount());
    std::vector<std::size_t> w(cols, 0);
    for (int r = 0; r < g.rowCount(); ++r)
        for (std::size_t c = 0; c < cols; ++c)
            w[c] = std::max(w[c], width(g.cell(static_cast<int>(c), r)));
    std::string line;
    for (int r = 0; r < g.rowCount(); ++r) {
        line.clear();
        for (std::size_t c = 0; c < cols; ++c) {
            const std::string_view t = g.cell(static_cast<int>(c), r);
            if (c)
                line += "  ";
            line.append(w[c] - width(t), ' ');
            line += t;
        }
        while (!line.empty() && line.back() == ' ')
            line.pop_back();
        line += '\n';
        out << line;
    }
}

struct Options {
    std::optional<std::string> project;
    std::vector<std::string> sets;
    std::vector<std::string> infos; // --info KEY=TEXT
    std::optional<std::string> save;
    bool json = false;
    bool strict = false; // exit 3 on a "chyba" or "varování" finding
    std::optional<std::string> page;
    std::optional<std::string> csv, pdf; // exports of the page after its run
    std::string reportDir;               // empty: the current folder
    std::optional<std::string> fieldsOf; // --fields: the page whose controls are listed
};

// A page by its id ("VMK-SM-OV") or its tab caption ("VMK- S+M- OV"), in any
// case of the letters and with or without the caption's spaces.
const PageSpec* pageNamed(std::string_view name) {
    auto key = [](std::string_view text) {
        std::string k;
        for (char c : text)
            if (c != ' ')
                k += c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
        return k;
    };
    const std::string wanted = key(name);
    for (const PageSpec& p : pageSpecs())
        if (key(p.idText) == wanted || key(p.tabCaption) == wanted)
            return &p;
    return nullptr;
}

// ----------------------------------------------------------------- --fields

// A control as --fields describes it: its symbol, what it means and its unit,
// from the meanings of the control tables ("Q_max – největší průtok řady
// [m³/s]").
struct Described {
    std::string symbol, meaning, unit;
};

Described described(const std::string& symbol, const std::string& meaningText) {
    Described d{symbol, meaningText, ""};
    const std::string dash = " – ";
    if (const auto at = d.meaning.find(dash); at != std::string::npos) {
        d.symbol = d.meaning.substr(0, at);
        d.meaning.erase(0, at + dash.size());
        if (const auto open = d.meaning.rfind(" [");
            open != std::string::npos && d.meaning.back() == ']') {
            d.unit = d.meaning.substr(open + 2, d.meaning.size() - open - 3);
            d.meaning.erase(open);
        }
    } else if (d.meaning == symbol) {
        d.meaning.clear(); // no meaning beyond the symbol
    }
    if (d.unit == "–")
        d.unit.clear();
    return d;
}

Described describedField(const FieldSpec& f) {
    std::string symbol = plainSymbol(f.symbol);
    if (!symbol.empty() && symbol.back() == '=') // "m=", "t=" beside the choices
        symbol.pop_back();
    Described d = described(symbol, fieldMeaning(f.name));
    d.symbol = symbol;
    d.unit = f.unit; // the unit the page shows beside the field
    return d;
}

// The choice of a group under which a field is read ("RadioGroup1=2"), or "".
std::string readWhen(const PageSpec& page, const std::string& field) {
    for (const RadioSpec& r : page.radios) {
        if (r.item2Field == field)
            return r.name + "=2";
        if (r.item3Field == field)
            return r.name + "=3";
    }
    return {};
}

const char* kindName(FieldKind k) {
    switch (k) {
    case FieldKind::Input:
        return "input";
    case FieldKind::Output:
        return "output";
    case FieldKind::Message:
        return "message";
    case FieldKind::Fixed:
        return "fixed";
    }
    return "";
}

const char* readingName(const FieldSpec& f) {
    if (f.kind != FieldKind::Input)
        return nullptr;
    switch (f.reading) {
    case core::Reading::Required:
        return "required";
    case core::Reading::Optional:
        return "optional";
    case core::Reading::Whole:
        return "whole";
    }
    return nullptr;
}

// Whether a field must hold a number, in words.
std::string requiredText(const PageSpec& page, const FieldSpec& f) {
    switch (f.kind) {
    case FieldKind::Output:
        return "výstup";
    case FieldKind::Message:
        return "zprávy";
    case FieldKind::Fixed:
        return "pevné";
    case FieldKind::Input:
        break;
    }
    std::string t = f.reading == core::Reading::Optional ? "ne (prázdné = 0)"
                    : f.reading == core::Reading::Whole  ? "ano, celé číslo"
                                                         : "ano";
    if (const std::string when = readWhen(page, f.name); !when.empty())
        t += ", jen při " + when;
    return t;
}

// A text with its runs of blanks made single, without blanks at the ends.
std::string squeezed(std::string_view text) {
    std::string o;
    for (char c : text)
        if (c != ' ' || (!o.empty() && o.back() != ' '))
            o += c;
    while (!o.empty() && o.back() == ' ')
        o.pop_back();
    return o;
}

// Rows of texts in columns aligned to the left, two blanks apart.
void printColumns(std::ostream& out, const std::vector<std::vector<std::string>>& rows,
                  const std::string& indent) {
    std::vector<std::size_t> w;
    for (const auto& row : rows)
        for (std::size_t c = 0; c < row.size(); ++c) {
            w.resize(std::max(w.size(), row.size()), 0);
            w[c] = std::max(w[c], width(row[c]));
        }
    for (const auto& row : rows) {
        std::string line = indent;
        for (std::size_t c = 0; c < row.size(); ++c) {
            line += row[c];
            if (c + 1 < row.size())
                line.append(w[c] - width(row[c]) + 2, ' ');
        }
        while (!line.empty() && line.back() == ' ')
            line.pop_back();
        out << line << "\n";
    }
}

int dataRows(const GridSpec& g) {
    return std::max(g.initialRows - 1, 0);
}

void printFields(std::ostream& out, const PageSpec& page) {
    const State start = initialState();
    out << page.idText << " (záložka „" << page.tabCaption << "“)\n\nPole (--set JMÉNO=TEXT):\n";
    std::vector<std::vector<std::string>> rows = {
        {"název", "symbol", "jednotka", "výchozí", "povinné", "význam"}};
    for (const FieldSpec& f : page.fields) {
        const Described d = describedField(f);
        rows.push_back({f.name, d.symbol.empty() ? "–" : d.symbol, d.unit.empty() ? "–" : d.unit,
                        "\"" + f.defaultText + "\"", requiredText(page, f), d.meaning});
    }
    printColumns(out, rows, "  ");
    if (!page.radios.empty())
        out << "\nSkupiny voleb (--set JMÉNO=ČÍSLO VOLBY):\n";
    for (const RadioSpec& r : page.radios) {
        out << "  " << r.name << "  " << squeezed(r.caption) << " (výchozí volba "
            << start.radios.at(r.name) << ")\n";
        rows.clear();
        for (std::size_t i = 0; i < r.items.size(); ++i) {
            const std::string& field = i == 2 ? r.item2Field : i == 3 ? r.item3Field : "";
            rows.push_back({std::to_string(i), squeezed(r.items[i]),
                            field.empty() ? "" : "(hodnota v poli " + field + ")"});
        }
        printColumns(out, rows, "    ");
    }
    out << "\nTabulky:\n";
    for (const GridSpec& g : page.grids) {
        if (g.input)
            out << "  " << g.name << "  zadání (--set " << g.name
                << ":SLOUPEC:ŘÁDEK=TEXT), po spuštění " << dataRows(g)
                << " řádků; řádek se počítá, jen když má vyplněny všechny buňky\n";
        else
            out << "  " << g.name << "  výsledky, po spuštění " << dataRows(g) << " řádků\n";
        rows = {{"sloupec", "záhlaví", "symbol", "jednotka", "význam"}};
        for (std::size_t c = 0; c < g.headers.size(); ++c) {
            const std::string header = squeezed(g.headers[c]);
            const Described d = described(header, gridColumnMeaning(g.name, static_cast<int>(c)));
            rows.push_back(
                {std::to_string(c), header, d.symbol, d.unit.empty() ? "–" : d.unit, d.meaning});
        }
        printColumns(out, rows, "    ");
    }
}

void printFieldsJson(std::ostream& out, const PageSpec& page) {
    const State start = initialState();
    out << "{\"page\": " << jsonString(page.idText)
        << ", \"caption\": " << jsonString(page.tabCaption) << ", \"fields\": [";
    for (std::size_t i = 0; i < page.fields.size(); ++i) {
        const FieldSpec& f = page.fields[i];
        const Described d = describedField(f);
        const char* reading = readingName(f);
        const std::string when = readWhen(page, f.name);
        out << (i ? ", " : "") << "{\"name\": " << jsonString(f.name)
            << ", \"symbol\": " << jsonString(d.symbol)
            << ", \"meaning\": " << jsonString(d.meaning) << ", \"unit\": " << jsonString(d.unit)
            << ", \"default\": " << jsonString(f.defaultText) << ", \"kind\": \""
            << kindName(f.kind) << "\", \"reading\": "
            << (reading ? "\"" + std::string(reading) + "\"" : std::string("null"))
            << ", \"required\": "
            << (reading && f.reading != core::Reading::Optional ? "true" : "false")
            << ", \"read_when\": " << (when.empty() ? std::string("null") : jsonString(when))
            << "}";
    }
    out << "], \"choices\": [";
    for (std::size_t i = 0; i < page.radios.size(); ++i) {
        const RadioSpec& r = page.radios[i];
        out << (i ? ", " : "") << "{\"name\": " << jsonString(r.name)
            << ", \"caption\": " << jsonString(squeezed(r.caption))
            << ", \"default\": " << start.radios.at(r.name) << ", \"items\": [";
        for (std::size_t k = 0; k < r.items.size(); ++k) {
            const std::string& field = k == 2 ? r.item2Field : k == 3 ? r.item3Field : "";
            out << (k ? ", " : "") << "{\"index\": " << k
                << ", \"text\": " << jsonString(squeezed(r.items[k]))
                << ", \"field\": " << (field.empty() ? std::string("null") : jsonString(field))
                << "}";
        }
        out << "]}";
    }
    out << "], \"grids\": [";
    for (std::size_t i = 0; i < page.grids.size(); ++i) {
        const GridSpec& g = page.grids[i];
        out << (i ? ", " : "") << "{\"name\": " << jsonString(g.name) << ", \"role\": \""
            << (g.input ? "input" : "result") << "\", \"rows\": " << dataRows(g)
            << ", \"columns\": [";
        for (std::size_t c = 0; c < g.headers.size(); ++c) {
            const std::string header = squeezed(g.headers[c]);
            const Described d = described(header, gridColumnMeaning(g.name, static_cast<int>(c)));
            out << (c ? ", " : "") << "{\"col\": " << c << ", \"header\": " << jsonString(header)
                << ", \"symbol\": " << jsonString(d.symbol)
                << ", \"meaning\": " << jsonString(d.meaning)
                << ", \"unit\": " << jsonString(d.unit) << "}";
        }
        out << "]}";
    }
    out << "]}\n";
}

// A name or text as it is echoed in a message: valid UTF-8, and short.
std::string shown(std::string_view text) {
    std::string s = files::asValidUtf8(text.substr(0, 64));
    if (text.size() > 64)
        s = files::asValidUtf8(text.substr(0, 60)) + "…";
    return s;
}

enum class Index { Malformed, Fits, TooLarge };

// A cell index: decimal digits only. Anything above nine digits lies beyond
// every grid, however many digits it has.
Index parseIndex(std::string_view digits, int& out) {
    if (digits.empty())
        return Index::Malformed;
    for (char c : digits)
        if (c < '0' || c > '9')
            return Index::Malformed;
    std::size_t first = digits.find_first_not_of('0');
    if (first == std::string_view::npos)
        first = digits.size();
    if (digits.size() - first > 9)
        return Index::TooLarge;
    out = 0;
    for (char c : digits.substr(first))
        out = out * 10 + (c - '0');
    return Index::Fits;
}

// Applies one --set; returns the error text of a row-count field's exit
// handler, throws std::invalid_argument on a usage error.
std::optional<std::string> applySet(State& s, const std::string& arg) {
    const auto eq = arg.find('=');
    if (eq == std::string::npos)
        throw std::invalid_argument("--set potřebuje JMÉNO=TEXT: " + shown(arg));
    const std::string name = arg.substr(0, eq);
    // A text that is not UTF-8 comes from a Windows-1250 terminal or file.
    const std::string rawText = arg.substr(eq + 1);
    const std::string text = files::isUtf8(rawText) ? rawText : files::fromCp1250(rawText);

    const auto colon = name.find(':');
    if (colon != std::string::npos) {
        // StringGridN:COL:ROW
        const std::string gridName = name.substr(0, colon);
        const auto colon2 = name.find(':', colon + 1);
        int col = 0;
        int row = 0;
        const Index c =
            colon2 == std::string::npos
                ? Index::Malformed
                : parseIndex(std::string_view(name).substr(colon + 1, colon2 - colon - 1), col);
        const Index r = colon2 == std::string::npos
                            ? Index::Malformed
                            : parseIndex(std::string_view(name).substr(colon2 + 1), row);
        if (c == Index::Malformed || r == Index::Malformed)
            throw std::invalid_argument("Buňka se zadává jako StringGridN:COL:ROW: " + shown(name));
        auto it = s.grids.find(gridName);
        if (it == s.grids.end())
            throw std::invalid_argument("Neznámá tabulka: " + shown(gridName));
        if (c == Index::TooLarge || r == Index::TooLarge || col >= it->second.colCount() ||
            row >= it->second.rowCount())
            throw std::invalid_argument("Buňka mimo tabulku: " + shown(name));
        it->second.setCell(col, row, text);
        return std::nullopt;
    }
    if (const RadioSpec* radio = findRadio(name)) {
        int index = -1;
        if (!core::tryReadWhole(text, index) || index < 0 ||
            index >= static_cast<int>(radio->items.size()))
            throw std::invalid_argument("Neplatná položka skupiny " + name + ": " + shown(text));
        radioSelect(s, name, index);
        return std::nullopt;
    }
    const FieldSpec* f = findField(name);
    if (!f)
        throw std::invalid_argument("Neznámé pole: " + shown(name));
    s.fields[name] = text;
    if (isRowCountField(name))
        return rowCountExit(s, name);
    return std::nullopt;
}

// Applies one --info; throws std::invalid_argument on a usage error.
void applyInfo(files::ProjectInfo& info, const std::string& arg) {
    const auto eq = arg.find('=');
    const int k = eq == std::string::npos ? -1 : files::infoIndex(arg.substr(0, eq));
    if (k < 0)
        throw std::invalid_argument("--info potřebuje KLÍČ=TEXT s klíčem akce, objekt, stupen, "
                                    "zpracoval, kontroloval, datum nebo priloha: " +
                                    shown(arg));
    const std::string rawText = arg.substr(eq + 1);
    const std::string text = files::isUtf8(rawText) ? rawText : files::fromCp1250(rawText);
    info.values[static_cast<std::size_t>(k)] = files::infoText(text);
}

// The findings of the design checks as a JSON list.
std::string jsonChecks(const std::vector<Finding>& findings) {
    std::string o = "[";
    for (std::size_t i = 0; i < findings.size(); ++i) {
        const Finding& f = findings[i];
        o += i ? ", " : "";
        o += "{\"severity\": " + jsonString(severityWord(f.severity)) +
             ", \"field\": " + (f.field.empty() ? std::string("null") : jsonString(f.field)) +
             ", \"row\": " + (f.row < 0 ? std::string("null") : std::to_string(f.row)) +
             ", \"text\": " + jsonString(f.text) + "}";
    }
    return o + "]";
}

void printJson(std::ostream& out, const State& s, const PageSpec* page,
               const std::optional<std::string>& error, const std::optional<std::string>& report,
               const std::vector<Finding>& findings = {}) {
    if (!page) {
        out << "{\"page\": null, \"error\": " << jsonOpt(error)
            << ", \"fields\": {}, \"grid\": null, \"report\": null}\n";
        return;
    }
    out << "{\"page\": " << jsonString(page->idText) << ", \"error\": " << jsonOpt(error)
        << ", \"fields\": {";
    bool first = true;
    for (const FieldSpec& f : page->fields) {
        out << (first ? "" : ", ") << jsonString(f.name) << ": " << jsonString(s.field(f.name));
        first = false;
    }
    out << "}, \"grid\": " << jsonGrid(s, resultGrid(*page).name);
    if (const GridSpec* in = inputGrid(*page))
        out << ", \"input_grid\": " << jsonGrid(s, in->name);
    out << ", \"report\": " << jsonOpt(report) << ", \"checks\": " << jsonChecks(findings) << "}\n";
}

// The findings on the error output after the run; the error that ended the
// run is printed on its own.
void printChecks(std::ostream& err, const std::vector<Finding>& findings,
                 const std::optional<std::string>& error) {
    std::vector<const Finding*> shown;
    for (const Finding& f : findings)
        if (!(error && f.text == *error))
            shown.push_back(&f);
    if (shown.empty())
        return;
    err << "Kontrola návrhu (" << shown.size() << "):\n";
    for (const Finding* f : shown) {
        err << "  " << severityWord(f->severity);
        if (!f->field.empty())
            err << " [" << f->field << (f->row >= 0 ? ", řádek " + std::to_string(f->row) : "")
                << "]";
        else if (f->row >= 0)
            err << " [řádek " << f->row << "]";
        err << ": " << f->text << "\n";
    }
}

// Whether a strict run fails on these findings.
bool serious(const std::vector<Finding>& findings) {
    return std::any_of(findings.begin(), findings.end(),
                       [](const Finding& f) { return f.severity != Severity::Note; });
}

void printListing(std::ostream& out, const State& s, const PageSpec& page) {
    out << page.idText << " (" << page.tabCaption << ")\n";
    for (const FieldSpec& f : page.fields) {
        if (f.kind != FieldKind::Output)
            continue;
        out << "  " << plainLabel(f) << " = " << s.field(f.name);
        if (!f.unit.empty())
            out << " " << f.unit;
        out << "\n";
    }
    if (!page.messageField.empty() && !s.field(page.messageField).empty())
        out << "Zpráva: " << s.field(page.messageField) << "\n";
    printGrid(out, s.grids.at(resultGrid(page).name));
}

} // namespace

int runCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
           char separator) {
    if (isBatch(args))
        return runBatch(args, out, err, separator);
    Options o;
    if (args.empty()) {
        err << kUsage << "Více: brolk-cli --help\n";
        return 2;
    }
    try {
        for (std::size_t i = 0; i < args.size(); ++i) {
            const std::string& a = args[i];
            auto value = [&]() -> std::string {
                if (i + 1 >= args.size())
                    throw std::invalid_argument(a + " potřebuje hodnotu");
                return args[++i];
            };
            if (a == "--project")
                o.project = value();
            else if (a == "--set")
                o.sets.push_back(value());
            else if (a == "--info")
                o.infos.push_back(value());
            else if (a == "--save")
                o.save = value();
            else if (a == "--json")
                o.json = true;
            else if (a == "--strict")
                o.strict = true;
            else if (a == "--csv")
                o.csv = value();
            else if (a == "--pdf")
                o.pdf = value();
            else if (a == "--report-dir") {
                o.reportDir = value();
                if (o.reportDir.empty())
                    throw std::invalid_argument("--report-dir potřebuje název složky");
            } else if (a == "--fields")
                o.fieldsOf = value();
            else if (a == "--help" || a == "-h") {
                out << helpText();
                return 0;
            } else if (a == "--version") {
                out << "brolk-cli " << BROLK_VERSION << "\n";
                return 0;
            } else if (!a.empty() && a[0] == '-')
                throw std::invalid_argument("Neznámý přepínač: " + shown(a));
            else if (o.page)
                throw std::invalid_argument("Zadejte nejvýš jednu stránku.");
            else
                o.page = a;
        }
    } catch (const std::invalid_argument& e) {
        err << e.what() << "\n" << kUsage;
        return 2;
    }

    if (o.fieldsOf) {
        const PageSpec* listed = pageNamed(*o.fieldsOf);
        if (!listed) {
            err << "Neznámá stránka: " << shown(*o.fieldsOf) << "\n" << kUsage;
            return 2;
        }
        if (o.page || o.project || !o.sets.empty() || o.save || o.csv || o.pdf ||
            !o.reportDir.empty()) {
            err << "--fields se zadává jen se stránkou a případně s --json.\n" << kUsage;
            return 2;
        }
        if (o.json)
            printFieldsJson(out, *listed);
        else
            printFields(out, *listed);
        return 0;
    }

    const PageSpec* page = nullptr;
    if (o.page) {
        page = pageNamed(*o.page);
        if (!page) {
            err << "Neznámá stránka: " << shown(*o.page) << "\n" << kUsage;
            return 2;
        }
        if (!pageCalculates(page->id)) {
            err << "Stránka " << page->idText << " zatím nepočítá.\n";
            return 2;
        }
    }

    State state = initialState();
    auto fail = [&](const std::string& message) {
        err << message << "\n";
        if (o.json)
            printJson(out, state, page, message, std::nullopt);
        return 1;
    };
    // The export files are looked at before anything is computed: a run of a
    // long table is not wasted on a file that will be refused.
    for (const auto* target : {&o.csv, &o.pdf}) {
        if (*target && page) {
            if (auto e = files::refusedTarget(**target))
                return fail(*e);
        }
    }
    files::ProjectInfo info;
    if (o.project) {
        if (auto e = files::openProject(state, info, *o.project, separator))
            return fail(*e);
    }
    try {
        for (const std::string& i : o.infos)
            applyInfo(info, i);
    } catch (const std::invalid_argument& e) {
        err << e.what() << "\n" << kUsage;
        return 2;
    }
    for (const std::string& set : o.sets) {
        try {
            if (auto e = applySet(state, set))
                return fail(*e);
        } catch (const std::invalid_argument& e) {
            err << e.what() << "\n" << kUsage;
            return 2;
        }
    }
    if (o.save) {
        if (auto e = files::saveProject(state, info, *o.save))
            return fail(*e);
        // Saved all the same, as the window does after its warning.
        for (const files::LostCharacters& l : files::charactersLostOnSaving(state, info))
            err << "Varování: " << l.where << ": znaky " << l.chars
                << " nejsou v kódování Windows-1250, v souboru jsou uloženy jako \"?\".\n";
    }
    if (!page && (o.csv || o.pdf)) {
        err << "--csv a --pdf potřebují stránku.\n" << kUsage;
        return 2;
    }
    if (!page) {
        if (o.json)
            printJson(out, state, nullptr, std::nullopt, std::nullopt);
        return 0;
    }

    const RunResult run = runPage(page->id, state, separator);
    // Checked against the inputs the run read, before its effects apply.
    const std::vector<Finding> findings = checkRun(page->id, state, run, separator);
    std::optional<std::string> report;
    const auto error = applyEffects(state, run, [&](const Report& r) -> std::optional<std::string> {
        if (auto e = files::writeReport(r, o.reportDir))
            return e;
        report = o.reportDir.empty() ? r.fileName : (fs::path(o.reportDir) / r.fileName).string();
        return std::nullopt;
    });
    if (o.json)
        printJson(out, state, page, error, report, findings);
    else
        printListing(out, state, *page);
    // The error that ended the run first, then the findings.
    if (error)
        err << *error << "\n";
    if (!o.json)
        printChecks(err, findings, error);
    if (error)
        return 1;
    // Exports of what the run left on the page: its grid as CSV, its report as PDF.
    if (o.csv) {
        if (auto e = files::writePageCsv(state, *page, separator, *o.csv)) {
            err << *e << "\n";
            return 1;
        }
    }
    if (o.pdf) {
        PdfRequest request{page->id,  &state, &run.plot, o.project.value_or(""),
                           separator, *o.pdf, &info,     &findings};
        if (auto e = writePdf(request)) {
            err << *e << "\n";
            return 1;
        }
    }
    return o.strict && serious(findings) ? 3 : 0;
}

} // namespace brolk::cli
