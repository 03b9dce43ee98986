// What the controls of the pages mean, for tooltips and for error texts that
// name a field. The meanings follow the symbols of the control tables; a
// symbol means another thing only in the chute column of the S+M pages and
// in a few output fields, which are told apart here.

#include "pages/controls.h"

#include "pages/registry.h"

#include <algorithm>
#include <cctype>
#include <map>

namespace brolk::pages {

namespace {

// A quantity and its unit; "" is a dimensionless quantity.
struct Meaning {
    const char* text;
    const char* unit;
};

// By plain symbol, as the weir pages and the ZMK pages use it.
const std::map<std::string, Meaning>& symbolMeanings() {
    static const std::map<std::string, Meaning> m = {
        {"Q_min", {"nejmenší průtok řady", "m³/s"}},
        {"Q_max", {"největší průtok řady", "m³/s"}},
        {"Q_p", {"krok řady průtoků", "m³/s"}},
        {"σ", {"požadovaný součinitel zatopení skoku (hd + d)/h₂", ""}},
        {"b_d", {"šířka dna dolního (odpadního) koryta", "m"}},
        {"J_d", {"sklon dna dolního koryta", ""}},
        {"m_d", {"sklon svahů dolního koryta", ""}},
        {"n_d", {"drsnost dna dolního koryta", ""}},
        {"n_s", {"drsnost svahů dolního koryta", ""}},
        {"b_h", {"šířka dna horního koryta nad přelivem", "m"}},
        {"m_h", {"sklon svahů horního koryta nad přelivem", ""}},
        {"m=", {"zadaný přepadový součinitel m", ""}},
        {"t=", {"tloušťka přelivné konstrukce", "m"}},
        {"α", {"Coriolisovo číslo (součinitel kinetické energie)", ""}},
        {"β", {"Boussinesqovo číslo (součinitel hybnosti)", ""}},
        {"φ", {"rychlostní součinitel přepadu", ""}},
        {"B_p", {"šířka přelivné konstrukce a vývaru (q = Q/Bp)", "m"}},
        {"b_p", {"světlá šířka přelivu", "m"}},
        {"s_1", {"výška koruny přelivu nade dnem horního koryta", "m"}},
        {"s", {"výška koruny přelivu nade dnem dolního koryta", "m"}},
        {"ε", {"úhel rozšíření bočních stěn vývaru", "rad"}},
        {"δ", {"druhý úhel rozšíření vývaru", "rad"}},
        {"J_s", {"sklon dna skluzu", ""}},
        {"ν", {"úhel, pod nímž paprsek opouští můstek", "rad"}},
        {"p", {"výška můstku nade dnem vývaru při d = 0", "m"}},
        {"b", {"šířka vývaru", "m"}},
        {"Poc. radku", {"počet řádků tabulky, které výpočet čte", ""}},
        {"h_n", {"návrhová přepadová výška při Qmax", "m"}},
        {"h_d", {"hloubka dolní vody návrhového průtoku", "m"}},
        {"h_0", {"energetická výška nad korunou přelivu, návrhový průtok", "m"}},
        {"v_0", {"přítoková rychlost, návrhový průtok", "m/s"}},
        {"h_1", {"první vzájemná (kontrahovaná) hloubka při d = 0", "m"}},
        {"h_2", {"druhá vzájemná hloubka při d = 0", "m"}},
        {"TYP_0", {"druh skoku při d = 0 (vzduty / oddaleny)", ""}},
        {"d", {"hloubka vývaru, návrhový průtok", "m"}},
        {"TYP_1", {"druh skoku ve vývaru hloubky d (vzduty / oddaleny)", ""}},
        {"Q_n", {"návrhový průtok (ten s nejhlubším vývarem)", "m³/s"}},
        {"K", {"součinitel délky vývaru", ""}},
        {"L_v", {"délka vývaru", "m"}},
        {"L_p", {"délka dopadu paprsku z můstku", "m"}},
        {"Fr_1",
         {"Froudovo číslo v profilu h₁ (α·q₁²/(g·h₁³)), vztahy divergentního vývaru "
          "platí do 35",
          ""}},
        {"b_1/h_1",
         {"poměr šířky vtoku a hloubky h₁; vztahy divergentního vývaru byly "
          "odvozeny pro úzký vtok (pod 4)",
          ""}},
    };
    return m;
}

// The chute column of the S+M pages and the chute-end values they show.
const std::map<std::string, Meaning>& chuteMeanings() {
    static const std::map<std::string, Meaning> m = {
        {"b_h", {"šířka dna skluzu (i šířka vývaru u můstku)", "m"}},
        {"m_h", {"sklon stěn skluzu (vždy 0)", ""}},
        {"n_d", {"drsnost dna skluzu", ""}},
        {"n_s", {"drsnost stěn skluzu", ""}},
        {"h_0", {"měrná energie na konci skluzu, návrhový průtok", "m"}},
        {"v_0", {"rychlost na konci skluzu, návrhový průtok", "m/s"}},
    };
    return m;
}

std::string withUnit(const std::string& symbol, const Meaning& m) {
    std::string out = symbol + " – " + m.text;
    out += m.unit[0] != '\0' ? std::string(" [") + m.unit + "]" : std::string(" [–]");
    return out;
}

bool isChutePage(const PageSpec& p) {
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
            tag = "<";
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
    const FieldSpec* f = findField(fieldName);
    const PageSpec* p = pageOf(fieldName);
    if (f == nullptr || p == nullptr)
        return {};
    if (f->kind == FieldKind::Message)
        return "Zprávy výpočtu stránky " + p->idText;
    const std::string symbol = plainSymbol(f->symbol);
    // As the texts name it: "Qmax", "h₁".
    const std::string shown = textSymbol(f->symbol);
    const Roles& r = roles(p->id);
    // The two jump kinds of VMK-S+M-DV are both labelled "TYP": the first
    // belongs to d = 0, the second to the basin.
    if (symbol == "TYP")
        return withUnit(shown, symbolMeanings().at(fieldName == r.typ1 ? "TYP_1" : "TYP_0"));
    if (isChutePage(*p)) {
        // The chute's own quantities carry the symbols of the channels.
        const bool chuteField = fieldName == r.bh || fieldName == r.mh || fieldName == r.ndS ||
                                fieldName == r.nsS || fieldName == r.h0 || fieldName == r.v0;
        auto it = chuteMeanings().find(symbol);
        if (chuteField && it != chuteMeanings().end())
            return withUnit(shown, it->second);
    }
    const auto& all = symbolMeanings();
    auto it = all.find(symbol);
    if (it != all.end())
        return withUnit(shown, it->second);
    // n_k1 … n_k5 and ζ_1 … ζ_5.
    if (symbol.rfind("n_k", 0) == 0)
        return shown + " – počet bočních kontrakcí [–]";
    if (symbol.rfind("ζ_", 0) == 0)
        return shown + " – součinitel tvaru kontrakce [–]";
    return shown;
}

std::string gridColumnMeaning(const std::string& gridName, int col) {
    const GridSpec* g = findGrid(gridName);
    const PageSpec* p = pageOf(gridName);
    if (g == nullptr || p == nullptr || col < 0 || col >= static_cast<int>(g->headers.size()))
        return {};
    const std::string head = trimmed(g->headers[static_cast<std::size_t>(col)]);
    const bool chute = isChutePage(*p);
    if (head == "typ VS") {
        int before = 0;
        for (int c = 0; c < col; ++c)
            if (trimmed(g->headers[static_cast<std::size_t>(c)]) == "typ VS")
                ++before;
        return before == 0 ? "typ VS – druh skoku při d = 0 (vzduty / oddaleny)"
                           : "typ VS – druh skoku ve vývaru hloubky d (vzduty / oddaleny)";
    }
    static const std::map<std::string, std::string> byHeader = {
        {"Q/[m3/s]", "Q – průtok [m³/s]"},
        {"Q/ [m3/s]", "Q – průtok řady [m³/s]"},
        {"hd/ [m]", "hd – hloubka dolní vody [m]"},
        {"h0/ [m]", "h₀ – energetická výška [m]"},
        {"h1/ [m]", "h₁ – první vzájemná (kontrahovaná) hloubka [m]"},
        {"h2/ [m]", "h₂ – druhá vzájemná hloubka [m]"},
        {"d/ [m]", "d – hloubka vývaru [m]"},
        {"K", "K – součinitel délky vývaru [–]"},
        {"Lv/ [m]", "Lv – délka vývaru [m]"},
        {"Lp/ [m]", "Lp – délka dopadu paprsku z můstku [m]"},
        {"Fr <= 35", "Fr₁ – Froudovo číslo v profilu h₁ (α·q₁²/(g·h₁³)), vztahy divergentního "
                     "vývaru platí do 35"},
        {"(b/h1)<4", "b/h₁ – poměr šířky vtoku a hloubky h₁; vztahy divergentního vývaru "
                     "byly odvozeny pro úzký vtok (pod 4)"},
        {"(b1/h1)<4", "b₁/h₁ – poměr šířky vtoku a hloubky h₁; vztahy divergentního vývaru "
                      "byly odvozeny pro úzký vtok (pod 4)"},
    };
    // On a chute page the column holds the Froude number of the chute end.
    if (head == "Fr <= 35" && chute)
        return "Fr (konec skluzu) – Froudovo číslo konce skluzu vp²/(g·h), podle kterého se "
               "zkracuje paprsek; ne Fr₁ vtoku do vývaru";
    if (head == "h/ [m]")
        return chute ? "h – hloubka na konci skluzu [m]" : "h – přepadová výška nad korunou [m]";
    if (head == "vp/ [m/s]")
        return chute ? "vp – rychlost na konci skluzu [m/s]" : "vp – přítoková rychlost [m/s]";
    auto it = byHeader.find(head);
    return it == byHeader.end() ? head : it->second;
}

std::string controlTitle(const std::string& control, int col, int row) {
    const PageSpec* p = pageOf(control);
    if (p == nullptr)
        return control;
    if (const GridSpec* g = findGrid(control)) {
        std::string head = col >= 0 && col < static_cast<int>(g->headers.size())
                               ? trimmed(g->headers[static_cast<std::size_t>(col)])
                               : std::to_string(col + 1);
        return p->idText + ", řádek " + std::to_string(row) + ", " + head;
    }
    const FieldSpec* f = findField(control);
    if (f == nullptr || f->symbol.empty())
        return p->idText;
    std::string symbol = plainSymbol(f->symbol);
    if (!symbol.empty() && symbol.back() == '=')
        symbol.pop_back();
    return p->idText + ", " + symbol;
}

} // namespace brolk::pages
