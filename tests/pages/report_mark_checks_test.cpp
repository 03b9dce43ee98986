// The texts of a run's checks for a report with the other decimal mark: on
// every page the same findings, comparisons and alternatives, each number
// with that mark; a "posouzeno" mark of a finding follows it to the text with
// the other mark, and to no other finding.

#include "page_fixture.h"
#include "pages/alternatives.h"
#include "pages/checks.h"
#include "pages/registry.h"

#include <regex>

namespace brolk::pages::testing {

namespace {

State workedState(PageId page) {
    State s = initialState();
    if (!brolk::testing::workedExample(page, s))
        s = chuteExample(page);
    return s;
}

// Whether the text holds a number written with `mark`.
bool hasNumberWith(const std::string& text, char mark) {
    return std::regex_search(text, std::regex(std::string("\\d\\") + mark + "\\d"));
}

// Every text of the checks of one run that holds a number.
std::vector<std::string> texts(PageId page, const State& s, const RunResult& run, char mark) {
    std::vector<std::string> out;
    for (const Finding& f : checkRun(page, s, run, mark)) {
        out.push_back(f.text);
        out.push_back(f.action);
    }
    for (const Comparison& c : compareRun(page, s, run, mark))
        for (const std::string& t : {c.page, c.classical, c.difference, c.relation})
            out.push_back(t);
    const Alternatives a = designAlternatives(page, s, run, mark);
    out.push_back(a.recommendation);
    for (const Alternative& t : a.types) {
        out.push_back(t.reason);
        out.push_back(elementsText(t, mark));
    }
    return out;
}

} // namespace

// Each page, run with either regional mark, its checks written with the
// other: the same number of texts, none with the run's own mark, and as
// many with the other mark as the run's own texts have with theirs.
TEST(ReportMark, EveryTextOfTheChecksWithTheReportsMark) {
    int numbers = 0;
    for (PageId page : kAllPages) {
        const State s = workedState(page);
        for (const char regional : {'.', ','}) {
            const char mark = regional == '.' ? ',' : '.';
            const RunResult run = runPage(page, s, regional);
            const std::vector<std::string> own = texts(page, s, run, regional);
            const std::vector<std::string> other = texts(page, s, run, mark);
            ASSERT_EQ(own.size(), other.size()) << pageEntry(page).idText;
            for (std::size_t i = 0; i < own.size(); ++i) {
                EXPECT_FALSE(hasNumberWith(other[i], regional))
                    << pageEntry(page).idText << ": " << other[i];
                EXPECT_EQ(hasNumberWith(own[i], regional), hasNumberWith(other[i], mark))
                    << own[i] << " | " << other[i];
                numbers += hasNumberWith(other[i], mark);
            }
        }
    }
    EXPECT_GT(numbers, 20); // the table holds texts with numbers
}

// A mark given to a finding as the run's own separator writes it belongs
// also to the same finding written with the other mark; the marks of the
// other findings and pages stay, and a list of other findings gets none.
TEST(ReportMark, PosouzenoFollowsTheFindingToTheOtherMark) {
    int carried = 0;
    for (PageId page : kAllPages) {
        const State s = workedState(page);
        const RunResult run = runPage(page, s, '.');
        const std::vector<Finding> own = checkRun(page, s, run, '.');
        const std::vector<Finding> other = checkRun(page, s, run, ',');
        const std::string id = pageEntry(page).idText;
        std::vector<ReviewMark> marks = {{"VMK-OV", "0123456789abcdef", "jiný nález"}};
        for (std::size_t i = 0; i < own.size(); i += 2) // every other finding marked
            marks.push_back({id, reviewKey(own[i].text), "k " + std::to_string(i)});
        const std::vector<ReviewMark> both = reviewsForMark(marks, page, own, other);
        ASSERT_GE(both.size(), marks.size());
        EXPECT_TRUE(std::equal(marks.begin(), marks.end(), both.begin())) << id;
        for (std::size_t i = 0; i < other.size(); ++i) {
            const ReviewMark* m = reviewOf(both, page, other[i]);
            if (i % 2 == 0) {
                ASSERT_NE(m, nullptr) << other[i].text;
                EXPECT_EQ(m->comment, "k " + std::to_string(i));
                carried += other[i].text != own[i].text;
            } else {
                EXPECT_EQ(m, nullptr) << other[i].text;
            }
            // The run's own findings keep their marks as before.
            EXPECT_EQ(reviewOf(both, page, own[i]) != nullptr, i % 2 == 0);
        }
        // Findings of another run (one fewer) carry nothing over.
        if (!other.empty()) {
            const std::vector<Finding> fewer(other.begin(), other.end() - 1);
            EXPECT_EQ(reviewsForMark(marks, page, own, fewer), marks);
        }
    }
    EXPECT_GT(carried, 0); // some findings hold numbers
}

} // namespace brolk::pages::testing
