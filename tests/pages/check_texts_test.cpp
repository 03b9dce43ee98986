// The words of the checks, the comparisons, the alternatives, the variants
// and the meanings of the controls: every key has its text, and every value
// a text names is filled in whatever a run writes.

#include "page_fixture.h"
#include "pages/alternatives.h"
#include "pages/check_texts.h"
#include "pages/checks.h"
#include "pages/meaning_texts.h"
#include "pages/registry.h"
#include "pages/variants.h"

#include <regex>
#include <set>

namespace brolk::pages::testing {

namespace {

const std::regex kPlaceholder("%[1-9]");

State workedState(PageId page) {
    State s = initialState();
    if (!brolk::testing::workedExample(page, s))
        s = chuteExample(page);
    return s;
}

// The worked example of `page`, every input at -7, and the worked example
// with each input in turn at a value that leaves its range, on a ZMK page
// also with rows that cannot be computed and no rows at all.
std::vector<State> statesOf(PageId page) {
    const PageControls& controls = pageControls(page);
    std::vector<State> out = {workedState(page)};
    State negative = initialState();
    for (const FieldControl& f : controls.fields)
        if (f.kind == FieldKind::Input && !f.symbol.empty())
            negative.fields[f.name] = "-7";
    out.push_back(negative);
    for (const FieldControl& f : controls.fields)
        if (f.kind == FieldKind::Input)
            for (const char* v : {"-7", "0", "0.99", "45", "1e9"}) {
                State s = workedState(page);
                s.fields[f.name] = v;
                out.push_back(s);
            }
    const Roles& r = roles(page);
    if (!r.inputGrid.empty()) {
        State bad = workedState(page);
        setRow(bad, r.inputGrid, 1, {"-1", "0", "-2", "-1"});
        setRow(bad, r.inputGrid, 2, {"2", "1", "1", ""});
        out.push_back(bad);
        State none = workedState(page);
        none.fields[r.rows] = "0";
        out.push_back(none);
    }
    return out;
}

// Every text of the checks, comparisons and alternatives of `s`, written
// with both decimal marks.
std::vector<std::string> textsOf(PageId page, const State& s) {
    std::vector<std::string> out;
    const RunResult run = runPage(page, s, '.');
    for (char mark : {'.', ','}) {
        for (const Finding& f : checkRun(page, s, run, mark)) {
            out.insert(out.end(), {f.text, f.action, severityWord(f.severity)});
            if (const char* title = checkSectionTitle(f.anchor))
                out.emplace_back(title);
        }
        for (const Comparison& c : compareRun(page, s, run, mark))
            out.insert(out.end(), {c.quantity, c.page, c.classical, c.relation, c.difference});
        const Alternatives a = designAlternatives(page, s, run, mark);
        out.push_back(a.recommendation);
        for (const Alternative& t : a.types)
            out.insert(out.end(), {t.name, t.reason, elementsText(t, mark)});
    }
    return out;
}

} // namespace

// Every key of `Key` has words, and filled with values it holds each value
// it takes and no mark of one.
template <class Key, class Words> void expectEveryKeyFilled(Words words) {
    for (std::size_t k = 0; k < static_cast<std::size_t>(Key::Count); ++k) {
        const std::string_view text = words(static_cast<Key>(k));
        EXPECT_FALSE(text.empty()) << "key " << k;
        const std::size_t n = texts::placeholders(text);
        const std::string filled =
            texts::fill(text, {"<1>", "<2>", "<3>", "<4>", "<5>", "<6>", "<7>", "<8>", "<9>"});
        for (std::size_t i = 1; i <= n; ++i)
            EXPECT_NE(filled.find("<" + std::to_string(i) + ">"), std::string::npos)
                << "key " << k << ": " << text;
        EXPECT_FALSE(std::regex_search(filled, kPlaceholder)) << "key " << k << ": " << filled;
    }
}

TEST(CheckTexts, EveryKeyHasWordsAndTakesItsValues) {
    expectEveryKeyFilled<CheckText>(checkWords);
    expectEveryKeyFilled<MeaningText>(meaningWords);
}

// Each symbol and each column header has one meaning (the first would hide
// another), and every meaning has words.
TEST(CheckTexts, EveryMeaningListedOnce) {
    const auto listedOnce = [](const auto& table) {
        std::set<std::string_view> seen;
        for (const auto& m : table) {
            EXPECT_FALSE(m.text.empty());
            if constexpr (requires { m.symbol; })
                EXPECT_TRUE(seen.insert(m.symbol).second) << m.symbol;
            else
                EXPECT_TRUE(seen.insert(m.header).second) << m.header;
        }
    };
    listedOnce(kSymbolMeanings);
    listedOnce(kChuteMeanings);
    listedOnce(kColumnMeanings);
}

TEST(CheckTexts, FillingTakesEachValueOnceAndLeavesOtherPercentSigns) {
    // A value is not read again; a percent sign of the words stays.
    EXPECT_EQ(texts::fill("%2 a %1 (%1 %)", {"%2", "5"}), "5 a %2 (%2 %)");
    EXPECT_EQ(checkText<CheckText::VarPercentRange>(),
              "Rozsah musí být větší než 0 % a nejvýš 100 %.");
    // A value missing stays as the mark of it, to be seen.
    EXPECT_EQ(texts::fill("Řádek %1 (Q = %2)", {"3"}), "Řádek 3 (Q = %2)");
}

TEST(CheckTexts, NoValueLeftUnfilledInAnyTextARunWrites) {
    std::size_t count = 0;
    for (PageId page : kAllPages) {
        for (const State& s : statesOf(page))
            for (const std::string& t : textsOf(page, s)) {
                ++count;
                EXPECT_FALSE(std::regex_search(t, kPlaceholder))
                    << pageEntry(page).idText << ": " << t;
            }
        const PageControls& controls = pageControls(page);
        for (const FieldControl& f : controls.fields)
            for (const std::string& t : {fieldMeaning(f.name), controlTitle(f.name)})
                EXPECT_FALSE(t.empty() || std::regex_search(t, kPlaceholder))
                    << f.name << ": " << t;
        for (const GridControl& g : controls.grids)
            for (int c = 0; c < static_cast<int>(g.headers.size()); ++c)
                for (const std::string& t :
                     {gridColumnMeaning(g.name, c), controlTitle(g.name, c, 1)})
                    EXPECT_FALSE(t.empty() || std::regex_search(t, kPlaceholder))
                        << g.name << ": " << t;
        const std::vector<std::string> fields = variableFields(page);
        ASSERT_FALSE(fields.empty());
        const State s = workedState(page);
        const Variants v =
            runVariants(page, s, fields.front(), {"-1", s.field(fields.front())}, '.');
        for (const std::vector<std::string>& row : variantTable(v))
            for (const std::string& t : row)
                EXPECT_FALSE(std::regex_search(t, kPlaceholder)) << t;
    }
    EXPECT_GT(count, 10000u);
    // Every fault of a set of variant values.
    for (const char* typed : {"", "±", "±20", "±20 x", "±20 %/", "±20 % v", "±20 % v 5 x",
                              "±20 % 5", "±0 %/5", "±20 %/1", "1,a", "1;b", "1, b", ";;"})
        for (const char* current : {"1.5", "0", "x"}) {
            std::vector<std::string> values;
            const auto fault = parseVariantValues(typed, current, '.', values);
            ASSERT_TRUE(fault) << typed;
            EXPECT_FALSE(std::regex_search(*fault, kPlaceholder)) << *fault;
        }
}

} // namespace brolk::pages::testing
