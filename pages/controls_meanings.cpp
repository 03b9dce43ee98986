// What the controls of the pages mean, for tooltips and for error texts that
// name a field. The meanings follow the symbols of the control tables; a
// symbol means another thing only in the chute column of the S+M pages and
// in a few output fields, which are told apart here. The words are in
// pages/meaning_texts.h.

#include "pages/controls.h"

#include "pages/meaning_texts.h"
#include "pages/registry.h"

#include <algorithm>
#include <cctype>

namespace brolk::pages {

namespace {

using M = MeaningText;

// The meaning of `symbol` in `table`, nullptr when it has none.
template <std::size_t N>
const SymbolMeaning* meaningOf(const SymbolMeaning (&table)[N], std::string_view symbol) {
    for (const SymbolMeaning& m : table)
        if (m.symbol == symbol)
            return &m;
    return nullptr;
}

std::string withUnit(const std::string& symbol, std::string_view text, std::string_view unit) {
    return meaningText<M::WithUnit>(symbol, text, unit.empty() ? meaningWords(M::NoUnit) : unit);
}
std::string withUnit(const std::string& symbol, const SymbolMeaning& m) {
    return withUnit(symbol, m.text, m.unit);
}

bool isChutePage(const PageControls& p) {
    return pageEntry(p.id).inflow == Inflow::Chute;
}

// The texts of a header without the blanks that align it.
std::string trimmed(const std::string& s) {
    const auto b = s.find_first_not_of(' ');
    if (b == std::string::npos)
        return {};
    return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

} // namespace

std::string plainSymbol(const std::string& symbol) {
    std::string out;
    bool inTag = false;
    std::string tag;
    for (char c : symbol) {
        if (inTag) {
            tag += c;
            if (c == '>') {
                inTag = false;
                if (tag == "<sub>")
                    out += '_';
            }
            continue;
        }
        if (c == '<') {
            inTag = true;
            tag.assign(1, '<');
            continue;
        }
        out += c;
    }
    return out;
}

std::string textSymbol(const std::string& symbol) {
    static const char* const kDigits[] = {"₀", "₁", "₂", "₃", "₄", "₅", "₆", "₇", "₈", "₉"};
    const std::string plain = plainSymbol(symbol);
    std::string out;
    for (std::size_t i = 0; i < plain.size(); ++i) {
        if (plain[i] != '_') {
            out += plain[i];
            continue;
        }
        // The index: up to the next "/" or blank.
        std::size_t end = i + 1;
        while (end < plain.size() && plain[end] != '/' && plain[end] != ' ' && plain[end] != '_')
            ++end;
        const std::string index = plain.substr(i + 1, end - i - 1);
        const bool digits = !index.empty() && std::all_of(index.begin(), index.end(), [](char c) {
            return c >= '0' && c <= '9';
        });
        // Digits have subscript characters in every font; letters (d, v,
        // max …) do not all have one, and stand on the line.
        for (char c : index)
            out += digits ? kDigits[c - '0'] : std::string(1, c);
        i = end - 1;
    }
    return out;
}

std::string fieldMeaning(const std::string& fieldName) {
    const FieldControl* f = findField(fieldName);
    const PageControls* p = pageOf(fieldName);
    if (f == nullptr || p == nullptr)
        return {};
    if (f->kind == FieldKind::Message)
        return meaningText<M::MessageField>(p->idText);
    const std::string symbol = plainSymbol(f->symbol);
    // As the texts name it: "Qmax", "h₁".
    const std::string shown = textSymbol(f->symbol);
    const Roles& r = roles(p->id);
    // The two jump kinds of VMK-S+M-DV are both labelled "TYP": the first
    // belongs to d = 0, the second to the basin.
    if (symbol == "TYP")
        return withUnit(shown,
                        *meaningOf(kSymbolMeanings, fieldName == r.typ1 ? "TYP_1" : "TYP_0"));
    if (isChutePage(*p)) {
        // The chute's own quantities carry the symbols of the channels.
        const bool chuteField = fieldName == r.bh || fieldName == r.mh || fieldName == r.ndS ||
                                fieldName == r.nsS || fieldName == r.h0 || fieldName == r.v0;
        const SymbolMeaning* m = meaningOf(kChuteMeanings, symbol);
        if (chuteField && m)
            return withUnit(shown, *m);
    }
    if (const SymbolMeaning* m = meaningOf(kSymbolMeanings, symbol))
        return withUnit(shown, *m);
    // n_k1 … n_k5 and ζ_1 … ζ_5.
    if (symbol.rfind("n_k", 0) == 0)
        return withUnit(shown, meaningWords(M::SideContractions), "");
    if (symbol.rfind("ζ_", 0) == 0)
        return withUnit(shown, meaningWords(M::ContractionShape), "");
    return shown;
}

std::string gridColumnMeaning(const std::string& gridName, int col) {
    const GridControl* g = findGrid(gridName);
    const PageControls* p = pageOf(gridName);
    if (g == nullptr || p == nullptr || col < 0 || col >= static_cast<int>(g->headers.size()))
        return {};
    const std::string head = trimmed(g->headers[static_cast<std::size_t>(col)]);
    const bool chute = isChutePage(*p);
    if (head == "typ VS") {
        int before = 0;
        for (int c = 0; c < col; ++c)
            if (trimmed(g->headers[static_cast<std::size_t>(c)]) == "typ VS")
                ++before;
        return std::string(meaningWords(before == 0 ? M::JumpKindAtZero : M::JumpKindInBasin));
    }
    for (const ColumnMeaning& m : kColumnMeanings)
        if (m.header == head)
            return std::string(chute && !m.chute.empty() ? m.chute : m.text);
    return head;
}

std::string controlTitle(const std::string& control, int col, int row) {
    const PageControls* p = pageOf(control);
    if (p == nullptr)
        return control;
    if (const GridControl* g = findGrid(control)) {
        std::string head = col >= 0 && col < static_cast<int>(g->headers.size())
                               ? trimmed(g->headers[static_cast<std::size_t>(col)])
                               : std::to_string(col + 1);
        return meaningText<M::CellTitle>(p->idText, std::to_string(row), head);
    }
    const FieldControl* f = findField(control);
    if (f == nullptr || f->symbol.empty())
        return p->idText;
    std::string symbol = plainSymbol(f->symbol);
    if (!symbol.empty() && symbol.back() == '=')
        symbol.pop_back();
    return meaningText<M::FieldTitle>(p->idText, symbol);
}

} // namespace brolk::pages
