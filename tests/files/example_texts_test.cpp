// The texts a run of an example project writes beside its results: every
// value their words name is filled, with either decimal mark.

#include "files/examples.h"
#include "files/project.h"
#include "pages/alternatives.h"
#include "pages/checks.h"
#include "pages/engine.h"
#include "pages/registry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

using namespace brolk;
using namespace brolk::pages;

TEST(ExampleTexts, NoValueLeftUnfilled) {
    const std::regex placeholder("%[1-9]");
    std::size_t count = 0;
    for (const files::ExampleProject& e : files::kExamples) {
        State s = initialState();
        files::ProjectInfo info;
        const std::string path = (std::filesystem::path(BROLK_EXAMPLES_DIR) / e.file).string();
        (void)files::openProject(s, info, path, '.');
        for (PageId page : kAllPages) {
            const RunResult run = runPage(page, s, '.');
            std::vector<std::string> texts;
            for (char mark : {'.', ','}) {
                for (const Finding& f : checkRun(page, s, run, mark))
                    texts.insert(texts.end(), {f.text, f.action});
                for (const Comparison& c : compareRun(page, s, run, mark))
                    texts.insert(texts.end(), {c.quantity, c.relation});
                const Alternatives a = designAlternatives(page, s, run, mark);
                texts.push_back(a.recommendation);
                for (const Alternative& t : a.types)
                    texts.insert(texts.end(), {t.name, t.reason, elementsText(t, mark)});
            }
            for (const std::string& t : texts) {
                ++count;
                EXPECT_FALSE(std::regex_search(t, placeholder))
                    << e.file << ", " << pageEntry(page).idText << ": " << t;
            }
        }
    }
    EXPECT_GT(count, 100u);
}
