#include "cli/cli.h"

#include "cli/pdf.h"
#include "files/cp1250.h"
#include "files/csv.h"
#include "files/project.h"
#include "files/report.h"
#include "pages/controls.h"
#include "pages/engine.h"
#include "pages/state.h"

#include <algorithm>
#include <cstdio>
#include <optional>

namespace brolk::cli {

using namespace pages;

namespace {

const char* kUsage =
    "Použití: brolk-cli [--project SOUBOR] [--set JMÉNO=TEXT]... [--save SOUBOR] [--json] "
    "[--csv SOUBOR] [--pdf SOUBOR] [STRÁNKA]\n"
    "         brolk-cli --help | --version\n";

// The full help: the pages, every switch and the names --set takes.
std::string helpText() {
    std::string h = kUsage;
    h += "\nSpočítá jednu stránku Brolku bez okna: otevře projekt, nastaví zadané texty,\n"
         "stiskne tlačítko návrhu stránky a vypíše výstupní pole a tabulku výsledků.\n"
         "Stránka VMK zapíše soubor výsledků k_VMK_….txt do aktuální složky, jako v okně.\n\n"
         "STRÁNKA:\n";
    for (const PageSpec& p : pageSpecs()) {
        h += "  " + p.idText;
        if (!pageCalculates(p.id))
            h += std::string(11 - std::min<std::size_t>(p.idText.size(), 10), ' ') +
                 "(zatím nepočítá)";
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
         "  --save SOUBOR     uloží vstupy do souboru projektu (jako „Uložit“)\n"
         "  --json            vypíše výsledek jako JSON (UTF-8)\n"
         "  --csv SOUBOR      po výpočtu uloží tabulku výsledků jako CSV (UTF-8)\n"
         "  --pdf SOUBOR      po výpočtu uloží protokol výpočtu jako PDF\n"
         "  --help            tato nápověda\n"
         "  --version         verze programu\n"
         "\nNávratový kód: 0 výpočet doběhl, 1 skončil chybou, 2 chybné použití.\n"
         "\nPříklad:\n"
         "  brolk-cli --project hraz.txt --set Edit24=2 --set StringGrid2:0:2=12.5 ZMK-OV\n";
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
    std::optional<std::string> save;
    bool json = false;
    std::optional<std::string> page;
    std::optional<std::string> csv, pdf; // exports of the page after its run
};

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

void printJson(std::ostream& out, const State& s, const PageSpec* page,
               const std::optional<std::string>& error, const std::optional<std::string>& report) {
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
    out << ", \"report\": " << jsonOpt(report) << "}\n";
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
            else if (a == "--save")
                o.save = value();
            else if (a == "--json")
                o.json = true;
            else if (a == "--csv")
                o.csv = value();
            else if (a == "--pdf")
                o.pdf = value();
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

    const PageSpec* page = nullptr;
    if (o.page) {
        page = findPage(*o.page);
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
    if (o.project) {
        if (auto e = files::openProject(state, *o.project, separator))
            return fail(*e);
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
        if (auto e = files::saveProject(state, *o.save))
            return fail(*e);
        // Saved all the same, as the window does after its warning.
        for (const files::LostCharacters& l : files::charactersLostOnSaving(state))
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
    std::optional<std::string> report;
    const auto error = applyEffects(state, run, [&](const Report& r) -> std::optional<std::string> {
        if (auto e = files::writeReport(r))
            return e;
        report = r.fileName;
        return std::nullopt;
    });
    if (o.json)
        printJson(out, state, page, error, report);
    else
        printListing(out, state, *page);
    if (error) {
        err << *error << "\n";
        return 1;
    }
    // Exports of what the run left on the page: its grid as CSV, its report as PDF.
    if (o.csv) {
        if (auto e = files::writePageCsv(state, *page, separator, *o.csv)) {
            err << *e << "\n";
            return 1;
        }
    }
    if (o.pdf) {
        PdfRequest request{page->id, &state, &run.plot, o.project.value_or(""), separator, *o.pdf};
        if (auto e = writePdf(request)) {
            err << *e << "\n";
            return 1;
        }
    }
    return 0;
}

} // namespace brolk::cli
