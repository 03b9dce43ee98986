#pragma once
// What the controls of the pages mean, in the user's words (Czech): the
// tooltips of the fields and of the table columns and the names of a field
// or a cell that an error text begins with. Each text written once; the code
// that picks them is pages/controls_meanings.cpp. A text takes its values as
// %1, %2 … in the order its comment names them.

#include "pages/text_fill.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace brolk::pages {

// A quantity by the plain symbol of its field ("Q_min"), with its unit; ""
// is a dimensionless quantity.
struct SymbolMeaning {
    std::string_view symbol;
    std::string_view text;
    std::string_view unit;
};

// By plain symbol, as the weir pages and the ZMK pages use it. "TYP_0" and
// "TYP_1" are the two jump kinds a page labels "TYP".
// clang-format off
inline constexpr SymbolMeaning kSymbolMeanings[] = {
    {"Q_min", "nejmenší průtok řady", "m³/s"},
    {"Q_max", "největší průtok řady", "m³/s"},
    {"Q_p", "krok řady průtoků", "m³/s"},
    {"σ", "požadovaný součinitel zatopení skoku (hd + d)/h₂", ""},
    {"b_d", "šířka dna dolního (odpadního) koryta", "m"},
    {"J_d", "sklon dna dolního koryta", ""},
    {"m_d", "sklon svahů dolního koryta", ""},
    {"n_d", "drsnost dna dolního koryta", ""},
    {"n_s", "drsnost svahů dolního koryta", ""},
    {"b_h", "šířka dna horního koryta nad přelivem", "m"},
    {"m_h", "sklon svahů horního koryta nad přelivem", ""},
    {"m=", "zadaný přepadový součinitel m", ""},
    {"t=", "tloušťka přelivné konstrukce", "m"},
    {"α", "Coriolisovo číslo (součinitel kinetické energie)", ""},
    {"β", "Boussinesqovo číslo (součinitel hybnosti)", ""},
    {"φ", "rychlostní součinitel přepadu", ""},
    {"B_p", "šířka přelivné konstrukce a vývaru (q = Q/Bp)", "m"},
    {"b_p", "světlá šířka přelivu", "m"},
    {"s_1", "výška koruny přelivu nade dnem horního koryta", "m"},
    {"s", "výška koruny přelivu nade dnem dolního koryta", "m"},
    {"ε", "úhel rozšíření bočních stěn vývaru", "rad"},
    {"δ", "druhý úhel rozšíření vývaru", "rad"},
    {"J_s", "sklon dna skluzu", ""},
    {"ν", "úhel, pod nímž paprsek opouští můstek", "rad"},
    {"p", "výška můstku nade dnem vývaru při d = 0", "m"},
    {"b", "šířka vývaru", "m"},
    {"Poc. radku", "počet řádků tabulky, které výpočet čte", ""},
    {"h_n", "návrhová přepadová výška při Qmax", "m"},
    {"h_d", "hloubka dolní vody návrhového průtoku", "m"},
    {"h_0", "energetická výška nad korunou přelivu, návrhový průtok", "m"},
    {"v_0", "přítoková rychlost, návrhový průtok", "m/s"},
    {"h_1", "první vzájemná (kontrahovaná) hloubka při d = 0", "m"},
    {"h_2", "druhá vzájemná hloubka při d = 0", "m"},
    {"TYP_0", "druh skoku při d = 0 (vzduty / oddaleny)", ""},
    {"d", "hloubka vývaru, návrhový průtok", "m"},
    {"TYP_1", "druh skoku ve vývaru hloubky d (vzduty / oddaleny)", ""},
    {"Q_n", "návrhový průtok (ten s nejhlubším vývarem)", "m³/s"},
    {"K", "součinitel délky vývaru", ""},
    {"L_v", "délka vývaru", "m"},
    {"L_p", "délka dopadu paprsku z můstku", "m"},
    {"Fr_1", "Froudovo číslo v profilu h₁ (α·q₁²/(g·h₁³)), vztahy divergentního vývaru platí do 35", ""},
    {"b_1/h_1", "poměr šířky vtoku a hloubky h₁; vztahy divergentního vývaru byly odvozeny pro úzký vtok (pod 4)", ""},
};

// The chute column of the S+M pages and the chute-end values they show: the
// chute's own quantities carry the symbols of the channels.
inline constexpr SymbolMeaning kChuteMeanings[] = {
    {"b_h", "šířka dna skluzu (i šířka vývaru u můstku)", "m"},
    {"m_h", "sklon stěn skluzu (vždy 0)", ""},
    {"n_d", "drsnost dna skluzu", ""},
    {"n_s", "drsnost stěn skluzu", ""},
    {"h_0", "měrná energie na konci skluzu, návrhový průtok", "m"},
    {"v_0", "rychlost na konci skluzu, návrhový průtok", "m/s"},
};

// A column of a table by its header without the blanks that align it; on a
// chute page `chute` where it means another thing there.
struct ColumnMeaning {
    std::string_view header;
    std::string_view text;
    std::string_view chute = {};
};

inline constexpr ColumnMeaning kColumnMeanings[] = {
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
    {"Fr <= 35", "Fr₁ – Froudovo číslo v profilu h₁ (α·q₁²/(g·h₁³)), vztahy divergentního vývaru platí do 35",
                 "Fr (konec skluzu) – Froudovo číslo konce skluzu vp²/(g·h), podle kterého se zkracuje paprsek; ne Fr₁ vtoku do vývaru"},
    {"(b/h1)<4", "b/h₁ – poměr šířky vtoku a hloubky h₁; vztahy divergentního vývaru byly odvozeny pro úzký vtok (pod 4)"},
    {"(b1/h1)<4", "b₁/h₁ – poměr šířky vtoku a hloubky h₁; vztahy divergentního vývaru byly odvozeny pro úzký vtok (pod 4)"},
    {"h/ [m]", "h – přepadová výška nad korunou [m]", "h – hloubka na konci skluzu [m]"},
    {"vp/ [m/s]", "vp – přítoková rychlost [m/s]", "vp – rychlost na konci skluzu [m/s]"},
};
// clang-format on

// The other texts of the meanings.
enum class MeaningText {
    WithUnit,         // {symbol, meaning, unit}
    NoUnit,           // the unit of a dimensionless quantity
    MessageField,     // {page}
    SideContractions, // n_k1 … n_k5
    ContractionShape, // ζ_1 … ζ_5
    JumpKindAtZero,   // the first "typ VS" column
    JumpKindInBasin,  // the second "typ VS" column
    CellTitle,        // {page, row, column header}
    FieldTitle,       // {page, symbol}
    Count
};

struct MeaningTextEntry {
    MeaningText key;
    std::string_view text;
};

inline constexpr MeaningTextEntry kMeaningTexts[] = {
    {MeaningText::WithUnit, "%1 – %2 [%3]"},
    {MeaningText::NoUnit, "–"},
    {MeaningText::MessageField, "Zprávy výpočtu stránky %1"},
    {MeaningText::SideContractions, "počet bočních kontrakcí"},
    {MeaningText::ContractionShape, "součinitel tvaru kontrakce"},
    {MeaningText::JumpKindAtZero, "typ VS – druh skoku při d = 0 (vzduty / oddaleny)"},
    {MeaningText::JumpKindInBasin, "typ VS – druh skoku ve vývaru hloubky d (vzduty / oddaleny)"},
    {MeaningText::CellTitle, "%1, řádek %2, %3"},
    {MeaningText::FieldTitle, "%1, %2"},
};

static_assert(texts::wellFormed(kMeaningTexts, static_cast<std::size_t>(MeaningText::Count)),
              "one text for every key, in the order of the keys, no value missing");

// The words of `key`, a text that takes no value.
constexpr std::string_view meaningWords(MeaningText key) {
    return kMeaningTexts[static_cast<std::size_t>(key)].text;
}

// The text of `Key` with its values, as many as it takes (checked when it
// is compiled).
template <MeaningText Key, class... Values> std::string meaningText(const Values&... values) {
    static_assert(sizeof...(Values) == texts::placeholders(meaningWords(Key)),
                  "a text takes as many values as it names");
    return texts::fill(meaningWords(Key), {std::string_view(values)...});
}

} // namespace brolk::pages
