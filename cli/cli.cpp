#include "cli/cli.h"
#include "cli/messages.h"

#include "cli/batch.h"
#include "cli/json.h"
#include "cli/options.h"
#include "cli/pdf.h"
#include "core/numbers.h"
#include "files/atomic_write.h"
#include "files/cp1250.h"
#include "files/csv.h"
#include "files/decimal.h"
#include "files/fingerprint.h"
#include "files/messages.h"
#include "files/project.h"
#include "files/ratingtable.h"
#include "files/report.h"
#include "files/section_cad.h"
#include "pages/alternatives.h"
#include "pages/checks.h"
#include "pages/controls.h"
#include "pages/engine.h"
#include "pages/messages.h"
#include "pages/stale_reviews.h"
#include "pages/state.h"
#include "pages/variants.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <ostream>
#include <streambuf>
#include <unistd.h>

namespace brolk::cli {

using namespace pages;
namespace fs = std::filesystem;

namespace {

const std::string kUsage = message(Text::Usage);

// The full help: the pages, every switch and the names --set takes.
std::string helpText() {
    std::string h = kUsage;
    h += message(Text::HelpIntro);
    for (const PageControls& p : allPageControls()) {
        h += "  " + p.idText + std::string(11 - std::min<std::size_t>(p.idText.size(), 10), ' ') +
             p.tabCaption;
        if (!pageCalculates(p.id))
            h += message(Text::HelpNotCalculating);
        h += "\n";
    }
    h += message(Text::HelpSwitches);
    // The row-count fields of the ZMK pages.
    std::string counts;
    for (const PageControls& p : allPageControls())
        if (!p.rowCountField.empty())
            counts += (counts.empty() ? "" : ", ") + p.rowCountField;
    const std::string indent(47, ' ');
    h += message(Text::HelpRowCounts, {indent, counts});
    h += message(Text::HelpSwitchesRest);
    return h;
}

// A grid as the JSON object {"name", "rows", "cells": [[row 0], ...]}.
void writeGrid(JsonWriter& w, const State& s, const std::string& name) {
    const Grid& g = s.grids.at(name);
    w.beginObject();
    w.member("name", jsonText(name));
    w.member("rows", g.rowCount());
    w.key("cells");
    w.beginArray();
    for (int r = 0; r < g.rowCount(); ++r) {
        w.beginArray();
        for (int c = 0; c < g.colCount(); ++c)
            w.text(g.cell(c, r));
        w.endArray();
    }
    w.endArray();
    w.endObject();
}

// "h<sub>n</sub>" -> "h_n" for the plain listing; the message field by its name.
std::string plainLabel(const FieldControl& f) {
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
            w[c] = std::max(w[c], width(g.cell(static_cast<int>(c), r).str()));
    std::string line;
    for (int r = 0; r < g.rowCount(); ++r) {
        line.clear();
        for (std::size_t c = 0; c < cols; ++c) {
            const pages::ShownText t = g.cell(static_cast<int>(c), r);
            if (c)
                line += "  ";
            line.append(w[c] - width(t), ' ');
            line += t.view();
        }
        while (!line.empty() && line.back() == ' ')
            line.pop_back();
        line += '\n';
        out << line;
    }
}

// A page by its id ("VMK-SM-OV") or its tab caption ("VMK- S+M- OV"), in any
// case of the letters and with or without the caption's spaces.
const PageControls* pageNamed(std::string_view name) {
    auto key = [](std::string_view text) {
        std::string k;
        for (char c : text)
            if (c != ' ')
                k += c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
        return k;
    };
    const std::string wanted = key(name);
    for (const PageControls& p : allPageControls())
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

Described describedField(const FieldControl& f) {
    std::string symbol = plainSymbol(f.symbol);
    if (!symbol.empty() && symbol.back() == '=') // "m=", "t=" beside the choices
        symbol.pop_back();
    Described d = described(symbol, fieldMeaning(f.name));
    d.symbol = symbol;
    d.unit = f.unit; // the unit the page shows beside the field
    return d;
}

// The choice of a group under which a field is read ("RadioGroup1=2"), or "".
std::string readWhen(const PageControls& page, const std::string& field) {
    for (const RadioControl& r : page.radios) {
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

const char* readingName(const FieldControl& f) {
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
std::string requiredText(const PageControls& page, const FieldControl& f) {
    switch (f.kind) {
    case FieldKind::Output:
        return message(Text::ReadOutput);
    case FieldKind::Message:
        return message(Text::ReadMessages);
    case FieldKind::Fixed:
        return message(Text::ReadFixed);
    case FieldKind::Input:
        break;
    }
    std::string t = message(f.reading == core::Reading::Optional ? Text::ReadOptional
                            : f.reading == core::Reading::Whole  ? Text::ReadWhole
                                                                 : Text::Yes);
    if (const std::string when = readWhen(page, f.name); !when.empty())
        t += message(Text::ReadOnlyWhen, {when});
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

int dataRows(const GridControl& g) {
    return std::max(g.initialRows - 1, 0);
}

void printFields(std::ostream& out, const PageControls& page) {
    const State start = initialState();
    out << message(Text::FieldsHeading, {page.idText, page.tabCaption}) << "\n";
    std::vector<std::vector<std::string>> rows = {
        {message(Text::ColName), message(Text::ColSymbol), message(Text::ColUnit),
         message(Text::ColDefault), message(Text::ColRequired), message(Text::ColMeaning)}};
    for (const FieldControl& f : page.fields) {
        const Described d = describedField(f);
        rows.push_back({f.name, d.symbol.empty() ? "–" : d.symbol, d.unit.empty() ? "–" : d.unit,
                        "\"" + f.defaultText + "\"", requiredText(page, f), d.meaning});
    }
    printColumns(out, rows, "  ");
    if (!page.radios.empty())
        out << "\n" << message(Text::RadiosHeading) << "\n";
    for (const RadioControl& r : page.radios) {
        out << "  " << r.name << "  " << squeezed(r.caption)
            << message(Text::RadioDefault, {std::to_string(start.radios.at(r.name))}) << "\n";
        rows.clear();
        for (std::size_t i = 0; i < r.items.size(); ++i) {
            const std::string& field = i == 2 ? r.item2Field : i == 3 ? r.item3Field : "";
            rows.push_back({std::to_string(i), squeezed(r.items[i]),
                            field.empty() ? "" : message(Text::ItemField, {field})});
        }
        printColumns(out, rows, "    ");
    }
    out << "\n" << message(Text::GridsHeading) << "\n";
    for (const GridControl& g : page.grids) {
        if (g.input)
            out << "  " << g.name << "  "
                << message(Text::InputGrid, {g.name, std::to_string(dataRows(g))}) << "\n";
        else
            out << "  " << g.name << "  "
                << message(Text::ResultGrid, {std::to_string(dataRows(g))}) << "\n";
        rows = {{message(Text::ColColumn), message(Text::ColHeader), message(Text::ColSymbol),
                 message(Text::ColUnit), message(Text::ColMeaning)}};
        for (std::size_t c = 0; c < g.headers.size(); ++c) {
            const std::string header = squeezed(g.headers[c]);
            const Described d = described(header, gridColumnMeaning(g.name, static_cast<int>(c)));
            rows.push_back(
                {std::to_string(c), header, d.symbol, d.unit.empty() ? "–" : d.unit, d.meaning});
        }
        printColumns(out, rows, "    ");
    }
}

void printFieldsJson(std::ostream& out, const PageControls& page) {
    const State start = initialState();
    Json fields = Json::array();
    for (const FieldControl& f : page.fields) {
        const Described d = describedField(f);
        const char* reading = readingName(f);
        fields.push_back({{"name", jsonText(f.name)},
                          {"symbol", jsonText(d.symbol)},
                          {"meaning", jsonText(d.meaning)},
                          {"unit", jsonText(d.unit)},
                          {"default", jsonText(f.defaultText)},
                          {"kind", kindName(f.kind)},
                          {"reading", reading ? Json(reading) : Json()},
                          {"required", reading && f.reading != core::Reading::Optional},
                          {"read_when", jsonTextOrNull(readWhen(page, f.name))}});
    }
    Json choices = Json::array();
    for (const RadioControl& r : page.radios) {
        Json items = Json::array();
        for (std::size_t k = 0; k < r.items.size(); ++k) {
            const std::string& field = k == 2 ? r.item2Field : k == 3 ? r.item3Field : "";
            items.push_back({{"index", k},
                             {"text", jsonText(squeezed(r.items[k]))},
                             {"field", jsonTextOrNull(field)}});
        }
        choices.push_back({{"name", jsonText(r.name)},
                           {"caption", jsonText(squeezed(r.caption))},
                           {"default", start.radios.at(r.name)},
                           {"items", std::move(items)}});
    }
    Json grids = Json::array();
    for (const GridControl& g : page.grids) {
        Json columns = Json::array();
        for (std::size_t c = 0; c < g.headers.size(); ++c) {
            const std::string header = squeezed(g.headers[c]);
            const Described d = described(header, gridColumnMeaning(g.name, static_cast<int>(c)));
            columns.push_back({{"col", c},
                               {"header", jsonText(header)},
                               {"symbol", jsonText(d.symbol)},
                               {"meaning", jsonText(d.meaning)},
                               {"unit", jsonText(d.unit)}});
        }
        grids.push_back({{"name", jsonText(g.name)},
                         {"role", g.input ? "input" : "result"},
                         {"rows", g.initialRows},
                         {"columns", std::move(columns)}});
    }
    const Json doc = {{"page", jsonText(page.idText)},
                      {"caption", jsonText(page.tabCaption)},
                      {"fields", std::move(fields)},
                      {"choices", std::move(choices)},
                      {"grids", std::move(grids)}};
    out << writeJson(doc) << "\n";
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
        throw std::invalid_argument(message(Text::SetNeedsNameText, {shown(arg)}));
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
            throw std::invalid_argument(message(Text::CellForm, {shown(name)}));
        auto it = s.grids.find(gridName);
        if (it == s.grids.end())
            throw std::invalid_argument(message(Text::UnknownGrid, {shown(gridName)}));
        if (c == Index::TooLarge || r == Index::TooLarge || col >= it->second.colCount() ||
            row >= it->second.rowCount())
            throw std::invalid_argument(message(Text::CellOutside, {shown(name)}));
        it->second.setCell(col, row, text);
        return std::nullopt;
    }
    if (const RadioControl* radio = findRadio(name)) {
        int index = -1;
        if (!core::tryReadWhole(text, index) || index < 0 ||
            index >= static_cast<int>(radio->items.size()))
            throw std::invalid_argument(message(Text::BadRadioItem, {name, shown(text)}));
        radioSelect(s, name, index);
        return std::nullopt;
    }
    const FieldControl* f = findField(name);
    if (!f)
        throw std::invalid_argument(message(Text::UnknownField, {shown(name)}));
    s.fields[name] = text;
    if (isRowCountField(name))
        return pages::errorText(rowCountExit(s, name));
    return std::nullopt;
}

// A --set of a row-count field to 0 or below, which the page replaces by 1
// as the window does when the field is left: the notice, if so.
std::optional<std::string> rowCountNotPositive(const std::string& arg) {
    const auto eq = arg.find('=');
    int n = 0;
    if (eq == std::string::npos || !isRowCountField(arg.substr(0, eq)) ||
        !core::tryReadWhole(arg.substr(eq + 1), n) || n > 0)
        return std::nullopt;
    const PageControls* page = pageOf(arg.substr(0, eq));
    return message(Text::RowCountNotPositive, {page ? page->idText + ", " : std::string(),
                                               arg.substr(0, eq), std::to_string(n)});
}

// Applies one --info; throws std::invalid_argument on a usage error.
void applyInfo(files::ProjectInfo& info, const std::string& arg) {
    const auto eq = arg.find('=');
    const int k = eq == std::string::npos ? -1 : files::infoIndex(arg.substr(0, eq));
    if (k < 0)
        throw std::invalid_argument(message(Text::InfoNeedsKey, {shown(arg)}));
    const std::string rawText = arg.substr(eq + 1);
    const std::string text = files::isUtf8(rawText) ? rawText : files::fromCp1250(rawText);
    if (files::toCp1250(text).size() > files::kMaxInfoChars)
        throw std::invalid_argument(
            message(Text::InfoTooLong, {arg.substr(0, eq), std::to_string(files::kMaxInfoChars)}));
    info.values[static_cast<std::size_t>(k)] = files::infoText(text);
}

// A value as a change lists it: a number with the decimal mark of the run.
std::string regionalText(const std::string& text, char separator) {
    double v = 0;
    if (!core::tryReadDecimal(text, separator, v))
        return text;
    std::string o = text;
    for (char& c : o)
        if (c == '.' || c == ',')
            c = separator;
    return o;
}

// How a report lists a --set that changed the project's inputs: "σ (Edit138)
// = 1,3", "ZMK-OV, řádek 2, Q/[m3/s] (StringGrid2:0:2) = 12,5".
std::string setChange(const std::string& arg, char separator) {
    const auto eq = arg.find('=');
    const std::string name = arg.substr(0, eq);
    const std::string rawText = arg.substr(eq + 1);
    const std::string text =
        regionalText(files::isUtf8(rawText) ? rawText : files::fromCp1250(rawText), separator);
    std::string label;
    if (const auto colon = name.find(':'); colon != std::string::npos) {
        int col = 0, row = 0;
        const auto colon2 = name.find(':', colon + 1);
        parseIndex(std::string_view(name).substr(colon + 1, colon2 - colon - 1), col);
        parseIndex(std::string_view(name).substr(colon2 + 1), row);
        label = controlTitle(name.substr(0, colon), col, row) + " (" + name + ")";
    } else if (const RadioControl* radio = findRadio(name)) {
        label = squeezed(radio->caption) + " (" + name + ")";
    } else if (const FieldControl* f = findField(name); f && !f->symbol.empty()) {
        std::string symbol = textSymbol(f->symbol);
        if (!symbol.empty() && symbol.back() == '=')
            symbol.pop_back();
        label = symbol + " (" + name + ")";
    } else {
        label = name;
    }
    return label + " = " + text;
}

// The same for an --info: "Akce = Jez Loučná".
std::string infoChange(const std::string& arg) {
    const auto eq = arg.find('=');
    const int k = files::infoIndex(arg.substr(0, eq));
    const std::string rawText = arg.substr(eq + 1);
    return std::string(files::kInfoEntries[k].label) + " = " +
           files::infoText(files::isUtf8(rawText) ? rawText : files::fromCp1250(rawText));
}

// The findings of the design checks as a JSON list.
Json jsonChecks(const std::vector<Finding>& findings) {
    Json o = Json::array();
    for (const Finding& f : findings)
        o.push_back({{"severity", jsonText(severityWord(f.severity))},
                     {"field", jsonTextOrNull(f.field)},
                     {"row", jsonRow(f.row)},
                     {"text", jsonText(f.text)}});
    return o;
}

// The classical relations beside the run's values as a JSON list.
Json jsonComparisons(const std::vector<Comparison>& comparisons) {
    Json o = Json::array();
    for (const Comparison& c : comparisons)
        o.push_back({{"quantity", jsonText(c.quantity)},
                     {"page", jsonText(c.page)},
                     {"classical", jsonText(c.classical)},
                     {"relation", jsonText(c.relation)},
                     {"difference_percent", jsonTextOrNull(c.difference)},
                     {"row", jsonRow(c.row)}});
    return o;
}

// The basin alternatives as a JSON list, the page's own design first; their
// numbers with six significant digits.
Json jsonAlternatives(const Alternatives* alts) {
    Json o = Json::array();
    if (!alts)
        return o;
    for (const Alternative& a : alts->types) {
        Json elements = Json::object();
        for (const auto& e : a.elements)
            elements[files::asValidUtf8(e.key)] = jsonNumber(e.value);
        o.push_back({{"type", jsonText(a.key)},
                     {"name", jsonText(a.name)},
                     {"applies", a.applies},
                     {"reason", jsonTextOrNull(a.reason)},
                     {"q_governing", jsonNumber(a.qGoverning)},
                     {"tailwater_required", jsonNumber(a.tailwaterRequired)},
                     {"d", jsonNumber(a.d)},
                     {"length", jsonNumber(a.length)},
                     {"elements", std::move(elements)},
                     {"floor_area", jsonNumber(a.floorArea)},
                     {"excavation", jsonNumber(a.excavation)},
                     {"recommended", a.recommended}});
    }
    return o;
}

Json jsonVariants(const Variants& v);

void printJson(std::ostream& out, const State& s, const PageControls* page,
               const std::optional<std::string>& error, const std::optional<std::string>& report,
               const std::vector<Finding>& findings = {},
               const std::optional<std::string>& fingerprint = std::nullopt,
               const std::vector<Comparison>& comparisons = {}, const Alternatives* alts = nullptr,
               const Variants* variants = nullptr) {
    if (!page) {
        const Json doc = {{"page", nullptr},          {"error", jsonOptional(error)},
                          {"fields", Json::object()}, {"grid", nullptr},
                          {"report", nullptr},        {"fingerprint", jsonOptional(fingerprint)}};
        out << writeJson(doc) << "\n";
        return;
    }
    Json fields = Json::object();
    for (const FieldControl& f : page->fields)
        fields[f.name] = jsonText(s.field(f.name));
    std::string text;
    JsonWriter w(text);
    w.beginObject();
    w.member("page", jsonText(page->idText));
    w.member("error", jsonOptional(error));
    w.member("fields", fields);
    w.key("grid");
    writeGrid(w, s, resultGrid(*page).name);
    if (const GridControl* in = inputGrid(*page)) {
        w.key("input_grid");
        writeGrid(w, s, in->name);
    }
    w.member("report", jsonOptional(report));
    w.member("checks", jsonChecks(findings));
    w.member("fingerprint", jsonOptional(fingerprint));
    w.member("comparisons", jsonComparisons(comparisons));
    w.member("alternatives", jsonAlternatives(alts));
    if (variants)
        w.member("variants", jsonVariants(*variants));
    w.endObject();
    out << text << "\n";
}

// The variants of one input as the JSON key "variants": the field, its
// symbol, and one object per value.
Json jsonVariants(const Variants& v) {
    Json values = Json::array();
    for (const VariantRow& r : v.rows) {
        Json row = {{"value", jsonText(r.value)},
                    {"current", r.current},
                    {"error", jsonOptional(pages::errorText(r.error))},
                    {"message", jsonTextOrNull(r.message)},
                    {"row", jsonRow(r.row)},
                    {"Q", jsonText(r.Q)},
                    {"hd", jsonText(r.hd)},
                    {"h1", jsonText(r.h1)},
                    {"h2", jsonText(r.h2)},
                    {"d", jsonText(r.d)},
                    {"Lv", jsonText(r.Lv)}};
        if (v.chute)
            row["Lp"] = jsonText(r.Lp);
        row["errors"] = r.errors;
        row["warnings"] = r.warnings;
        values.push_back(std::move(row));
    }
    return {{"field", jsonText(v.field)},
            {"symbol", jsonText(v.symbol)},
            {"values", std::move(values)}};
}

// The variants as a table after the listing.
void printVariants(std::ostream& out, const Variants& v) {
    out << message(Text::VariantsHeading, {v.field, v.symbol.empty() ? "" : ", " + v.symbol})
        << "\n";
    std::vector<std::vector<std::string>> t = variantTable(v);
    // Numbers to the right, as the result grid shows them.
    std::vector<std::size_t> w(t.front().size(), 0);
    for (const auto& row : t)
        for (std::size_t c = 0; c < row.size(); ++c)
            w[c] = std::max(w[c], width(row[c]));
    for (const auto& row : t) {
        std::string line;
        for (std::size_t c = 0; c < row.size(); ++c) {
            line += c ? "  " : " ";
            line.append(w[c] - width(row[c]), ' ');
            line += row[c];
        }
        out << line << "\n";
    }
    for (const VariantRow& r : v.rows) {
        if (r.error)
            out << "  " << r.value << ": " << pages::errorText(*r.error) << "\n";
        else if (!r.message.empty())
            out << "  " << r.value << ": " << r.message << "\n";
    }
}

// The findings on the error output after the run; the error that ended the
// run is printed on its own.
void printChecks(std::ostream& err, const std::vector<Finding>& findings,
                 const std::optional<std::string>& error,
                 const std::vector<pages::ReviewMark>& reviews, PageId page) {
    std::vector<const Finding*> shown;
    for (const Finding& f : findings)
        if (!(error && f.text == *error))
            shown.push_back(&f);
    if (shown.empty())
        return;
    err << message(Text::ChecksHeading, {std::to_string(shown.size())}) << "\n";
    for (const Finding* f : shown) {
        err << "  " << severityWord(f->severity);
        if (!f->field.empty())
            err << " [" << f->field
                << (f->row >= 0 ? ", " + message(Text::RowWord, {std::to_string(f->row)}) : "")
                << "]";
        else if (f->row >= 0)
            err << " [" << message(Text::RowWord, {std::to_string(f->row)}) << "]";
        err << ": " << f->text;
        if (!f->action.empty())
            err << message(Text::Action, {f->action});
        if (const pages::ReviewMark* m = reviewOf(reviews, page, *f))
            err << message(Text::Reviewed, {m->comment.empty() ? "" : ": " + m->comment});
        err << "\n";
    }
}

// The marks "posouzeno" of the project that mark no finding of this run any
// more: counted for nothing, as the window drops them.
void printStaleReviews(std::ostream& err, const std::vector<pages::ReviewMark>& stale) {
    for (const pages::ReviewMark& m : stale)
        err << message(Text::StaleReview, {m.page, m.key, m.comment}) << "\n";
}

// The classical relations on the error output after the findings.
void printComparisons(std::ostream& err, const std::vector<Comparison>& comparisons) {
    if (comparisons.empty())
        return;
    err << message(Text::ComparisonsHeading) << "\n";
    for (const Comparison& c : comparisons) {
        err << "  "
            << (c.row >= 0 ? "[" + message(Text::RowWord, {std::to_string(c.row)}) + "] " : "")
            << c.quantity << ": " << c.page << message(Text::Classically, {c.classical});
        if (!c.difference.empty())
            err << " (" << c.difference << ")";
        err << " – " << c.relation << "\n";
    }
}

// The basin alternatives as a table on the error output, after the findings.
void printAlternatives(std::ostream& err, const Alternatives& alts, char sep) {
    if (alts.types.empty())
        return;
    const auto num = [&](std::optional<double> v, int digits) -> std::string {
        if (!v)
            return "–";
        return digits == 1 ? core::fmt1(*v, sep) : core::fmt2(*v, sep);
    };
    // Padded by characters, not bytes (the names are UTF-8).
    const auto pad = [](const std::string& t, std::size_t w, bool right) {
        std::size_t n = 0;
        for (unsigned char c : t)
            n += (c & 0xC0) != 0x80;
        const std::string fill(n < w ? w - n : 0, ' ');
        return right ? fill + t : t + fill;
    };
    const auto row = [&](const std::string& mark, const std::vector<std::string>& cells) {
        std::string line = mark + " " + pad(cells[0], 18, false) + " " + pad(cells[1], 5, false);
        for (std::size_t i = 2; i < cells.size(); ++i)
            line += " " + pad(cells[i], 10, true);
        return line + "\n";
    };
    err << message(Text::AlternativesHeading) << "\n";
    err << row(" ", {message(Text::AltColType), message(Text::AltColApplies), "Q [m³/s]", "TW [m]",
                     "d [m]", "L [m]", "L·b [m²]", message(Text::AltColExcavation)});
    for (const Alternative& a : alts.types) {
        err << row(a.recommended ? "*" : " ",
                   {a.name, message(a.applies ? Text::Yes : Text::No), num(a.qGoverning, 1),
                    num(a.tailwaterRequired, 2), num(a.d, 2), num(a.length, 1), num(a.floorArea, 1),
                    num(a.excavation, 1)});
        if (!a.elements.empty())
            err << "      " << message(Text::Elements, {elementsText(a, sep)}) << "\n";
        if (!a.reason.empty())
            err << "      " << (a.applies ? "" : message(Text::Unsuitable)) << a.reason << "\n";
    }
    err << "  " << alts.recommendation << "\n";
}

void printListing(std::ostream& out, const State& s, const PageControls& page,
                  const std::optional<std::string>& fingerprint) {
    out << page.idText << " (" << page.tabCaption << ")\n";
    for (const FieldControl& f : page.fields) {
        if (f.kind != FieldKind::Output)
            continue;
        out << "  " << plainLabel(f) << " = " << s.field(f.name);
        if (!f.unit.empty())
            out << " " << f.unit;
        out << "\n";
    }
    if (!page.messageField.empty() && !s.field(page.messageField).empty())
        out << message(Text::MessageLine, {s.field(page.messageField)}) << "\n";
    printGrid(out, s.grids.at(resultGrid(page).name));
    if (fingerprint)
        out << message(Text::FingerprintLine, {*fingerprint}) << "\n";
}

// Text for a terminal: a control character that came with an echoed text (an
// escape sequence typed into a field or a project file) is written escaped,
// "\e", "\x07", so that it cannot steer the terminal; line ends stay.
class TerminalBuf : public std::streambuf {
  public:
    // `json`: the text is JSON, whose strings take "\u007f" where a terminal
    // reads "\x7f".
    explicit TerminalBuf(std::streambuf* to, bool json = false) : to_(to), json_(json) {}
    // Holding: the text is kept and passed on at once when the stream is
    // flushed (and so before each write of a stream tied to it), one write
    // where each piece was one.
    void hold() { held_.emplace(); }
    ~TerminalBuf() override { release(); }

  protected:
    int_type overflow(int_type ch) override {
        if (traits_type::eq_int_type(ch, traits_type::eof()))
            return traits_type::not_eof(ch);
        const auto c = static_cast<unsigned char>(traits_type::to_char_type(ch));
        if (lead_) { // after 0xC2: U+0080 … U+009F are controls too
            lead_ = false;
            if (c >= 0x80 && c <= 0x9F)
                return put("\\u00" + hex(c)) ? ch : traits_type::eof();
            if (!put("\xC2"))
                return traits_type::eof();
        }
        if (c == 0xC2) {
            lead_ = true;
            return ch;
        }
        std::string text(1, static_cast<char>(c));
        if (json_ && ((c < 0x20 && c != '\n') || c == 0x7F))
            text = "\\u00" + hex(c);
        else if (c == 0x1B)
            text = "\\e";
        else if (c == '\t')
            text = "\\t";
        else if (c == '\r')
            text = "\\r";
        else if ((c < 0x20 && c != '\n') || c == 0x7F)
            text = "\\x" + hex(c);
        return put(text) ? ch : traits_type::eof();
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        std::streamsize done = 0;
        while (done < n) {
            std::streamsize plain = 0;
            while (!lead_ && done + plain < n && isPlain(s[done + plain]))
                ++plain;
            if (plain > 0) {
                if (!pass(s + done, plain))
                    return done;
                done += plain;
                continue;
            }
            if (traits_type::eq_int_type(overflow(traits_type::to_int_type(s[done])),
                                         traits_type::eof()))
                return done;
            ++done;
        }
        return n;
    }
    int sync() override {
        if (lead_) {
            lead_ = false;
            if (!put("\xC2"))
                return -1;
        }
        if (!release())
            return -1;
        return to_->pubsync();
    }

  private:
    static bool isPlain(char ch) {
        const auto c = static_cast<unsigned char>(ch);
        return c == '\n' || (c >= 0x20 && c != 0x7F && c != 0xC2);
    }
    static std::string hex(unsigned char c) {
        const char* digits = "0123456789abcdef";
        return {digits[c >> 4], digits[c & 15]};
    }
    bool put(const std::string& text) {
        return pass(text.data(), static_cast<std::streamsize>(text.size()));
    }
    bool pass(const char* s, std::streamsize n) {
        if (held_) {
            held_->append(s, static_cast<std::size_t>(n));
            // The findings of a long table are passed on as they grow.
            return held_->size() < kHeldMost || release();
        }
        return to_->sputn(s, n) == n;
    }
    // Passes the held text on.
    bool release() {
        if (!held_ || held_->empty())
            return true;
        const auto n = static_cast<std::streamsize>(held_->size());
        const bool ok = to_->sputn(held_->data(), n) == n;
        held_->clear();
        return ok;
    }
    std::streambuf* to_;
    bool json_ = false;
    bool lead_ = false;
    std::optional<std::string> held_;
    static constexpr std::size_t kHeldMost = 64 * 1024;
};

int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, char separator);
int execute(const Options& o, std::ostream& out, std::ostream& err, char separator);

} // namespace

int runCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
           char separator) {
    if (isBatch(args))
        return runBatch(args, out, err, separator);
    const bool json = std::find(args.begin(), args.end(), "--json") != args.end();
    TerminalBuf outBuf(out.rdbuf(), json);
    TerminalBuf errBuf(err.rdbuf());
    std::ostream shownOut(&outBuf);
    std::ostream shownErr(&errBuf);
    // The messages of a run (checks, comparisons, alternatives: a hundred
    // pieces) go to a pipe or a file in one write; every write to the output
    // writes the held messages first, so the two streams keep their order.
    // A terminal gets each message as it comes, and so does a run with
    // --pdf, whose module may write to stderr itself.
    if (!(err.rdbuf() == std::cerr.rdbuf() && isatty(STDERR_FILENO)) &&
        std::find(args.begin(), args.end(), "--pdf") == args.end()) {
        errBuf.hold();
        shownOut.tie(&shownErr);
    }
    const int code = run(args, shownOut, shownErr, separator);
    shownErr.flush(); // held messages came before what the output still buffers
    shownOut.flush();
    return code;
}

namespace {

int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
        char separator) {
    if (args.empty()) {
        err << kUsage << message(Text::MoreHelp);
        return 2;
    }
    Options o;
    try {
        o = parseOptions(args, Command::Single);
    } catch (const UsageError& e) {
        err << e.what() << "\n" << kUsage;
        return 2;
    }
    if (o.help) {
        out << helpText();
        return 0;
    }
    if (o.version) {
        out << "brolk-cli " << BROLK_VERSION << "\n";
        return 0;
    }
    return execute(o, out, err, separator);
}

// The controls of a page listed (--fields), alone.
int listFields(const Options& o, std::ostream& out, std::ostream& err) {
    const PageControls* listed = pageNamed(*o.fieldsOf);
    if (!listed) {
        err << message(Text::UnknownPage, {shown(*o.fieldsOf)}) << "\n" << kUsage;
        return 2;
    }
    if (o.page || o.project || !o.sets.empty() || o.save || o.csv || o.pdf ||
        !o.reportDir.empty()) {
        err << message(Text::FieldsAlone) << "\n" << kUsage;
        return 2;
    }
    if (o.json)
        printFieldsJson(out, *listed);
    else
        printFields(out, *listed);
    return 0;
}

// What one run of brolk-cli works on, from the options to the exports. A
// step that ends the run returns its exit code.
struct Job {
    Job(const Options& options, std::ostream& output, std::ostream& errors, char sep)
        : o(options), out(output), err(errors), separator(sep) {}

    const Options& o;
    std::ostream& out;
    std::ostream& err;
    char separator;
    const PageControls* page = nullptr;
    State state = initialState();
    files::ProjectInfo info;
    bool rowCountReplaced = false; // a --set row count of 0 or below became 1

    // An error of the inputs or the files: on the error output, and as the
    // JSON document with the state so far.
    int fail(const std::string& text) {
        err << text << "\n";
        if (o.json)
            printJson(out, state, page, text, std::nullopt);
        return 1;
    }
    // Options that do not go together: the message and the usage.
    int usage(const std::string& text) {
        err << text << "\n" << kUsage;
        return 2;
    }
};

// The page of --page, which must calculate.
std::optional<int> choosePage(Job& j) {
    if (!j.o.page)
        return std::nullopt;
    j.page = pageNamed(*j.o.page);
    if (!j.page)
        return j.usage(message(Text::UnknownPage, {shown(*j.o.page)}));
    if (!pageCalculates(j.page->id)) {
        j.err << message(Text::PageNotCalculating, {j.page->idText}) << "\n";
        return 2;
    }
    return std::nullopt;
}

// The export files are looked at before anything is computed: a run of a
// long table is not wasted on a file that will be refused.
std::optional<int> checkExportTargets(Job& j) {
    for (const auto* target : {&j.o.csv, &j.o.pdf, &j.o.section}) {
        if (*target && j.page) {
            if (auto e = files::errorText(files::refusedTarget(**target)))
                return j.fail(*e);
        }
    }
    return std::nullopt;
}

// The project file and the --info texts over it.
std::optional<int> openInputs(Job& j) {
    if (j.o.project) {
        if (auto e =
                files::errorText(files::openProject(j.state, j.info, *j.o.project, j.separator)))
            return j.fail(*e);
    }
    try {
        for (const std::string& i : j.o.infos)
            applyInfo(j.info, i);
    } catch (const std::invalid_argument& e) {
        return j.usage(e.what());
    }
    return std::nullopt;
}

// The rating table of --table read into the page's input grid.
std::optional<int> readTable(Job& j) {
    if (j.o.tableColumns && !j.o.table)
        return j.usage(message(Text::TableColumnsWithoutTable));
    if (!j.o.table)
        return std::nullopt;
    if (!j.page || !inputGrid(*j.page))
        return j.usage(message(Text::TableNeedsRatingPage));
    files::ColumnAssignment columns{};
    if (j.o.tableColumns) {
        if (auto e = files::errorText(files::parseColumnNames(*j.o.tableColumns, columns)))
            return j.usage("--table-columns: " + *e);
    }
    files::RatingText text;
    if (auto e = files::errorText(files::readRatingFile(*j.o.table, text)))
        return j.fail(*e);
    std::vector<std::array<std::string, files::kQuantities>> cells;
    if (auto e = files::errorText(files::ratingCells(
            text, j.o.tableColumns ? columns : text.assignment, j.separator, kMaxRowCount, cells)))
        return j.fail(message(Text::FileFault, {files::asValidUtf8(*j.o.table), *e}));
    files::applyRatingCells(j.state, j.page->id, cells);
    return std::nullopt;
}

// The --set changes, in order.
std::optional<int> applySets(Job& j) {
    for (const std::string& set : j.o.sets) {
        try {
            if (auto replaced = rowCountNotPositive(set)) {
                j.err << message(Text::Notice, {*replaced}) << "\n";
                j.rowCountReplaced = true;
            }
            if (auto e = applySet(j.state, set))
                return j.fail(*e);
        } catch (const std::invalid_argument& e) {
            return j.usage(e.what());
        }
    }
    return std::nullopt;
}

// The inputs saved as a project (--save), with what the file cannot keep.
std::optional<int> saveInputs(Job& j) {
    if (!j.o.save)
        return std::nullopt;
    if (auto e = files::errorText(files::saveProject(j.state, j.info, *j.o.save)))
        return j.fail(*e);
    const std::vector<std::string> controls = files::textsWithControlCharacters(j.state, j.info);
    if (!controls.empty()) {
        std::string listed;
        for (std::size_t i = 0; i < controls.size(); ++i)
            listed += (i ? ", " : "") + controls[i];
        j.err << message(Text::ControlCharsSaved, {listed}) << "\n";
    }
    // Saved all the same, as the window does after its warning.
    for (const files::LostCharacters& l : files::charactersLostOnSaving(j.state, j.info))
        j.err << message(Text::NotCp1250, {l.where, l.chars}) << "\n";
    return std::nullopt;
}

// The values of --vary, read from the inputs as given (a range is taken
// around the field's value there), and the page run for each.
std::optional<int> runVariantsAsked(Job& j, std::optional<Variants>& variants) {
    if (!j.o.vary)
        return std::nullopt;
    const auto eq = j.o.vary->find('=');
    const std::string field = j.o.vary->substr(0, eq);
    std::vector<std::string> values;
    std::optional<std::string> e;
    if (eq == std::string::npos)
        e = message(Text::VaryNeedsField, {shown(*j.o.vary)});
    else if (!isVariableField(j.page->id, field))
        e = message(Text::VaryFieldRefused, {shown(field), j.page->idText});
    else
        e = parseVariantValues(j.o.vary->substr(eq + 1), j.state.field(field), j.separator, values);
    if (e)
        return j.usage("--vary: " + *e);
    variants = runVariants(j.page->id, j.state, field, values, j.separator);
    return std::nullopt;
}

// The page run and what is judged of it: the checks, the classical
// relations and the basin alternatives, with the run's decimal mark and,
// for a report with another mark, with that one too (the numbers are those
// of the run; only their texts differ).
struct Judged {
    std::vector<Finding> findings;
    std::vector<Comparison> comparisons;
    Alternatives alternatives;
};

struct PageRun {
    RunResult run;
    Judged judged;
    std::optional<Judged> marked;      // under the mark of --decimal, for the PDF
    std::optional<std::string> report; // the report file written
    std::optional<std::string> error;  // what ended the run or its report
};

Judged judge(const Job& j, const RunResult& run, char mark) {
    Judged d;
    d.findings = checkRun(j.page->id, j.state, run, mark);
    d.comparisons = compareRun(j.page->id, j.state, run, mark);
    d.alternatives = designAlternatives(j.page->id, j.state, run, mark);
    return d;
}

// The mark the exports are written with.
char exportMark(const Job& j) {
    return j.o.decimal ? j.o.decimal : j.separator;
}

PageRun runAndApply(Job& j) {
    PageRun r;
    // The cells of a long table are applied as its chunks of rows complete;
    // whatever else the run writes is held until after the checks.
    EffectApplier apply(j.state, [&](const Report& report) -> std::optional<std::string> {
        if (auto e = files::errorText(files::writeReport(report, j.o.reportDir)))
            return e;
        r.report = j.o.reportDir.empty() ? report.fileName
                                         : (fs::path(j.o.reportDir) / report.fileName).string();
        return std::nullopt;
    });
    r.run = runPage(j.page->id, j.state, j.separator, apply.sink());
    // Checked against the inputs the run read, which its effects do not change.
    r.judged = judge(j, r.run, j.separator);
    const char mark = exportMark(j);
    if (j.o.pdf && mark != j.separator)
        r.marked = judge(j, r.run, mark);
    r.error = apply.finish(r.run);
    return r;
}

// The results on the standard output (JSON or the listing), then on the
// error output the error that ended the run, the findings, the stale marks,
// the classical relations and the alternatives.
void writeResults(Job& j, const PageRun& r, const std::optional<std::string>& fingerprint,
                  const std::optional<Variants>& variants) {
    const Judged& d = r.judged;
    if (j.o.json) {
        printJson(j.out, j.state, j.page, r.error, r.report, d.findings, fingerprint, d.comparisons,
                  &d.alternatives, variants ? &*variants : nullptr);
    } else {
        printListing(j.out, j.state, *j.page, fingerprint);
        if (variants)
            printVariants(j.out, *variants);
    }
    if (r.error)
        j.err << *r.error << "\n";
    if (!j.o.json)
        printChecks(j.err, d.findings, r.error, j.info.reviews, j.page->id);
    printStaleReviews(j.err, staleReviews(j.info.reviews, j.page->id, r.run, d.findings));
    if (!j.o.json) {
        printComparisons(j.err, d.comparisons);
        printAlternatives(j.err, d.alternatives, j.separator);
    }
}

// The report as PDF (--pdf), under the mark of the exports.
std::optional<std::string> exportPdf(const Job& j, const PageRun& r, const State& shownState,
                                     const std::optional<std::string>& fingerprint,
                                     const std::optional<Variants>& variants) {
    const Judged& d = r.marked ? *r.marked : r.judged;
    PdfRequest request;
    request.page = j.page->id;
    request.state = &shownState;
    request.plot = &r.run.plot;
    request.projectFile = j.o.project.value_or("");
    request.separator = exportMark(j);
    request.path = *j.o.pdf;
    request.info = &j.info;
    request.findings = &d.findings;
    // A finding marked "posouzeno" stays so under the report's mark.
    files::ProjectInfo markedInfo;
    if (r.marked) {
        markedInfo = j.info;
        markedInfo.reviews =
            reviewsForMark(j.info.reviews, j.page->id, r.judged.findings, r.marked->findings);
        request.info = &markedInfo;
    }
    // The report names the project file; what was set over it is listed.
    if (j.o.project) {
        for (const std::string& set : j.o.sets)
            request.projectChanges.push_back(setChange(set, request.separator));
        for (const std::string& i : j.o.infos)
            request.projectChanges.push_back(infoChange(i));
        request.projectModified = !request.projectChanges.empty();
    }
    request.fingerprint = fingerprint.value_or("");
    request.variants = variants ? &*variants : nullptr;
    request.comparisons = &d.comparisons;
    request.alternatives = &d.alternatives;
    return writePdf(request);
}

// Exports of what the run left on the page: its grid as CSV, its section,
// its report as PDF. The exports with another decimal mark: the texts of
// the page again with that mark.
std::optional<int> writeExports(Job& j, const PageRun& r,
                                const std::optional<std::string>& fingerprint,
                                const std::optional<Variants>& variants) {
    const char mark = exportMark(j);
    const State exported = mark == j.separator ? State{} : files::withDecimalMark(j.state, mark);
    const State& shownState = mark == j.separator ? j.state : exported;
    std::optional<std::string> e;
    if (j.o.csv)
        e = files::errorText(files::writePageCsv(shownState, *j.page, mark, *j.o.csv));
    if (!e && j.o.section)
        e = files::errorText(files::writeSection(j.page->id, r.run.plot, mark, *j.o.section));
    if (!e && j.o.pdf)
        e = exportPdf(j, r, shownState, fingerprint, variants);
    if (e) {
        j.err << *e << "\n";
        return 1;
    }
    return std::nullopt;
}

// The run the options ask for: a page's controls listed, or the inputs
// opened, set and saved, the page run and its results written and exported.
int execute(const Options& o, std::ostream& out, std::ostream& err, char separator) {
    if (o.fieldsOf)
        return listFields(o, out, err);
    Job j{o, out, err, separator};
    for (auto step : {choosePage, checkExportTargets, openInputs, readTable, applySets, saveInputs})
        if (const auto code = step(j))
            return *code;
    if (!j.page && (o.csv || o.pdf || o.section || o.vary))
        return j.usage(message(Text::ExportsNeedPage));
    // The fingerprint of the inputs as "Uložit" would save them now.
    const auto fingerprint = files::projectFingerprint(j.state, j.info);
    if (!j.page) {
        if (o.json)
            printJson(out, j.state, nullptr, std::nullopt, std::nullopt, {}, fingerprint);
        return 0;
    }
    std::optional<Variants> variants;
    if (const auto code = runVariantsAsked(j, variants))
        return *code;
    const PageRun r = runAndApply(j);
    writeResults(j, r, fingerprint, variants);
    if (r.error)
        return 1;
    if (const auto code = writeExports(j, r, fingerprint, variants))
        return *code;
    return o.strict && (strictFails(r.judged.findings, j.info.reviews, j.page->id) ||
                        j.rowCountReplaced)
               ? 3
               : 0;
}

} // namespace

} // namespace brolk::cli
