#include "cli/cli.h"

#include "cli/pdf.h"
#include "files/csv.h"
#include "files/project.h"
#include "files/report.h"
#include "pages/controls.h"
#include "pages/engine.h"
#include "pages/state.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <regex>

namespace brolk::cli {

using namespace pages;

namespace {

const char* kUsage =
    "Použití: brolk-cli [--project SOUBOR] [--set JMÉNO=TEXT]... [--save SOUBOR] [--json] "
    "[--csv SOUBOR] [--pdf SOUBOR] [STRÁNKA]\n"
    "STRÁNKA: VMK-OV, VMK-DV, VMK-SM-OV, VMK-SM-DV, ZMK-OV, ZMK-DV, ZMK-SM-OV, ZMK-SM-DV\n";

std::string jsonString(const std::string& s) {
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

// "h<sub>n</sub>" -> "h_n" for the plain listing.
std::string plainLabel(const FieldSpec& f) {
    std::string s = f.symbol;
    s = std::regex_replace(s, std::regex("<sub>"), "_");
    s = std::regex_replace(s, std::regex("<sup>"), "^");
    s = std::regex_replace(s, std::regex("<[^>]*>"), "");
    if (s.empty())
        s = f.name;
    return s;
}

// Display width of a UTF-8 text (code points).
std::size_t width(const std::string& s) {
    std::size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80)
            ++n;
    return n;
}

void printGrid(std::ostream& out, const Grid& g) {
    std::vector<std::size_t> w(static_cast<std::size_t>(g.colCount()), 0);
    for (int r = 0; r < g.rowCount(); ++r)
        for (int c = 0; c < g.colCount(); ++c)
            w[static_cast<std::size_t>(c)] =
                std::max(w[static_cast<std::size_t>(c)], width(g.cell(c, r)));
    for (int r = 0; r < g.rowCount(); ++r) {
        std::string line;
        for (int c = 0; c < g.colCount(); ++c) {
            const std::string& t = g.cell(c, r);
            line +=
                (c ? "  " : "") + std::string(w[static_cast<std::size_t>(c)] - width(t), ' ') + t;
        }
        while (!line.empty() && line.back() == ' ')
            line.pop_back();
        out << line << "\n";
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

// Applies one --set; returns the error text of a row-count field's exit
// handler, throws std::invalid_argument on a usage error.
std::optional<std::string> applySet(State& s, const std::string& arg) {
    const auto eq = arg.find('=');
    if (eq == std::string::npos)
        throw std::invalid_argument("--set potřebuje JMÉNO=TEXT: " + arg);
    const std::string name = arg.substr(0, eq);
    const std::string text = arg.substr(eq + 1);
    static const std::regex cellRe("(StringGrid[0-9]+):([0-9]+):([0-9]+)");
    std::smatch m;
    if (std::regex_match(name, m, cellRe)) {
        auto it = s.grids.find(m[1]);
        if (it == s.grids.end())
            throw std::invalid_argument("Neznámá tabulka: " + std::string(m[1]));
        const long col = std::stol(m[2]);
        const long row = std::stol(m[3]);
        if (col >= it->second.colCount() || row >= it->second.rowCount())
            throw std::invalid_argument("Buňka mimo tabulku: " + name);
        it->second.setCell(static_cast<int>(col), static_cast<int>(row), text);
        return std::nullopt;
    }
    if (findRadio(name)) {
        int index = -1;
        if (!core::tryReadWhole(text, index) || index < 0 ||
            index >= static_cast<int>(findRadio(name)->items.size()))
            throw std::invalid_argument("Neplatná položka skupiny " + name + ": " + text);
        radioSelect(s, name, index);
        return std::nullopt;
    }
    const FieldSpec* f = findField(name);
    if (!f)
        throw std::invalid_argument("Neznámé pole: " + name);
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
                out << kUsage;
                return 0;
            } else if (!a.empty() && a[0] == '-')
                throw std::invalid_argument("Neznámý přepínač: " + a);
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
            err << "Neznámá stránka: " << *o.page << "\n" << kUsage;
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
