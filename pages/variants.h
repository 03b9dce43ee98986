#pragma once
// Variants of one input: the page run once for each of several values of one
// of its numeric fields, on a copy of the inputs. The page's own fields,
// grids and report file are not touched; a variant writes no report file.
// For each value the design values of the run are collected as the page
// shows them: the governing discharge with its tailwater, h1, h2, d, L_v
// (and L_p below a můstek), and the count of the findings of the design
// checks that are a "chyba" or a "varování".

#include "pages/controls.h"
#include "pages/run_error.h"
#include "pages/state.h"

#include <atomic>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brolk::pages {

// At most this many values in one set of variants.
inline constexpr std::size_t kMaxVariants = 200;

// The fields of a page whose values may be varied: its numeric inputs, the
// row count of a ZMK table excepted (it shapes the table instead).
std::vector<std::string> variableFields(PageId page);
bool isVariableField(PageId page, const std::string& field);

// The values of a variant set from what the user typed:
//  - a list "0,025; 0,03; 0,035" (separated by ";"; without one by ", ",
//    "0,025, 0,03"; else by ",", "0.025,0.03", a point then being the
//    decimal mark), or
//  - a range around the field's current value "±20 % v 5 krocích" (also
//    "±20%/5", "+-20 %/5"): 5 values evenly from −20 % to +20 %.
// Each value becomes a field text with the decimal separator `separator`
// (the digits as typed; the range as computed, at most 12 significant
// digits). On a text that cannot be read, the Czech message naming the fault
// is returned and `values` is left empty.
std::optional<std::string> parseVariantValues(std::string_view text, std::string_view current,
                                              char separator, std::vector<std::string>& values);

// The design values of one variant as the page shows them, "" where the run
// gave none.
struct VariantRow {
    std::string value;             // the field text of this variant
    double number = 0;             // the same as a number
    bool current = false;          // the field's current value
    std::optional<RunError> error; // the error that ended the run (errorText)
    std::string message;           // the message of a VMK page, "" when none
    int row = -1;                  // the governing data row of the result grid (1 …), -1 none
    std::string Q, hd, h1, h2, d, Lv, Lp;
    std::optional<double> dValue, LvValue; // d and L_v read back from their texts
    int errors = 0;                        // findings "chyba"
    int warnings = 0;                      // findings "varování"
};

struct Variants {
    PageId page = PageId::VmkOv;
    std::string field;  // "Edit138"
    std::string symbol; // "n_d": the field's quantity
    bool chute = false; // L_p belongs to the results
    std::vector<VariantRow> rows;
    bool stopped = false; // stopped before the last value
};

// Called after each value with the count of values done; returning false
// stops the variants there.
using VariantProgress = std::function<bool(std::size_t done, std::size_t total)>;

// Runs the page for each value of `field` on a copy of `state`. A field that
// cannot be varied is a fault of the caller (std::invalid_argument).
Variants runVariants(PageId page, const State& state, const std::string& field,
                     const std::vector<std::string>& values, char separator,
                     const VariantProgress& progress = {});

// The table of the variants as texts, header first ("hodnota", "Q/ [m3/s]",
// …, "chyby", "varování"), the current value marked "*".
std::vector<std::vector<std::string>> variantTable(const Variants& v);

} // namespace brolk::pages
