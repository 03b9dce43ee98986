#pragma once
// The design checks: after a run, what an engineer must know about its
// inputs and results before using them, and the classical relations beside
// the run's values. Pure functions of the page's inputs and its run result
// (the run's own values at full precision).

#include "pages/engine.h"
#include "pages/state.h"

#include <optional>
#include <string>
#include <vector>

namespace brolk::pages {

enum class Severity {
    Error,   // "chyba": the result is not usable as it stands
    Warning, // "varování": outside the method's range or physically doubtful
    Note,    // "poznámka": for information
};

// "chyba", "varování", "poznámka".
const char* severityWord(Severity s);

struct Finding {
    Severity severity = Severity::Note;
    // The control it concerns: a field ("Edit104"), or the input table of a
    // ZMK page with `row`; "" when none.
    std::string field;
    int row = -1;     // the data row (1 …) it concerns, -1 when none
    std::string text; // Czech, naming the quantity, its value and the limit
    // What the designer does about it ("zvětšete σ nebo prohlubte vývar"),
    // printed after "Co udělat: "; "" when the text says it.
    std::string action;
    // The section of the manual on this check ("k-sigma"), "" when none.
    std::string anchor;
};

// The findings of a run of `page` on `inputs` (the state the run read), in
// order: inputs, the run's own refusal, results, method limits, the jump,
// hazards.
std::vector<Finding> checkRun(PageId page, const State& inputs, const RunResult& run,
                              char separator);

// The title of the manual's section on the checks of `anchor` ("k-sigma"),
// nullptr for none.
const char* checkSectionTitle(const std::string& anchor);

// A classical relation beside the value the page computed: never a finding,
// whatever the difference.
struct Comparison {
    std::string quantity;                    // "délka vývaru L_v (K·(h₂ − h₁))"
    std::string page;                        // the computed value with its unit, "7,4 m"
    std::string classical;                   // the classical value with its unit, "8,9 m"
    std::string relation;                    // the formula and its source
    std::optional<double> differencePercent; // (page − classical)/classical·100
    std::string difference;                  // as text, "−16,7 %", "" when none
    int row = -1;                            // the data row (1 …), -1 when none
};

// The comparisons of a run: on a VMK page for its design row (the jump
// length for the discharge whose jump the length belongs to), on a ZMK page
// for each of the first kComparedRows rows.
inline constexpr int kComparedRows = 100;
std::vector<Comparison> compareRun(PageId page, const State& inputs, const RunResult& run,
                                   char separator);

// ---- Findings the designer reviewed ("posouzeno") ----------------------------

// A finding marked as reviewed, with the designer's comment. It belongs to
// the finding of that page with that text: `key` is reviewKey of the text,
// so that a finding whose text changes (another value) loses its mark.
struct ReviewMark {
    std::string page; // the page id, "VMK-OV"
    std::string key;  // 16 hexadecimal digits
    std::string comment;
    bool operator==(const ReviewMark&) const = default;
};

// The key of a finding's text: FNV-1a of its UTF-8 bytes, 16 hex digits.
std::string reviewKey(const std::string& findingText);
// The mark of a finding of `page`, nullptr when it has none.
const ReviewMark* reviewOf(const std::vector<ReviewMark>& marks, PageId page,
                           const Finding& finding);
// Whether --strict fails on these findings: a "chyba", or a "varování"
// without a mark.
bool strictFails(const std::vector<Finding>& findings, const std::vector<ReviewMark>& marks,
                 PageId page);

// The marks of `marks` again for the same findings written with another
// decimal mark: `own` and `other` are the findings of one run checked with
// the run's own separator and with the other mark (the same checks in the
// same order). A mark belongs to the text under the run's own separator; for
// each finding of `own` that has one, the result holds it also under the key
// of its twin in `other`. Marks of other pages and findings stay as they are.
std::vector<ReviewMark> reviewsForMark(const std::vector<ReviewMark>& marks, PageId page,
                                       const std::vector<Finding>& own,
                                       const std::vector<Finding>& other);

} // namespace brolk::pages
