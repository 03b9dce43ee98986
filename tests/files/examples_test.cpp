// The example projects installed with the program: each opens, is written
// as the program writes a project, and every page it fills runs to a design
// that needs a basin, without an error or a failed row.

#include "files/examples.h"
#include "files/messages.h"
#include "files/project.h"

#include "tests/pages/page_fixture.h"
#include "tests/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

using namespace brolk;
using namespace brolk::pages;
using brolk::pages::testing::runAndApply;

namespace {

const std::filesystem::path kFolder = BROLK_EXAMPLES_DIR;

// The row that needs the deepest basin (of equal depths the later one).
int deepestRow(const Plot& plot) {
    int deepest = -1;
    for (int i = 0; i < static_cast<int>(plot.rows.size()); ++i) {
        const Measured& d = plot.rows[static_cast<std::size_t>(i)].d;
        if (d && (deepest < 0 || *d >= *plot.rows[static_cast<std::size_t>(deepest)].d))
            deepest = i;
    }
    return deepest;
}

} // namespace

// The folder holds the examples of the menu and nothing else (the package
// check runs every file in it).
TEST(Examples, FolderHoldsEveryExampleAndNothingElse) {
    std::set<std::string> files, listed;
    for (const auto& entry : std::filesystem::directory_iterator(kFolder))
        files.insert(entry.path().filename().string());
    for (const files::ExampleProject& e : files::kExamples)
        listed.insert(e.file);
    EXPECT_EQ(files, listed);
}

TEST(Examples, EachOpensAndItsPagesDesignABasin) {
    brolk::testing::TempDir temp("brolk-examples");
    for (const files::ExampleProject& e : files::kExamples) {
        SCOPED_TRACE(e.file);
        const std::string path = (kFolder / e.file).string();
        // In the program's own form: opened and saved again, the same bytes.
        State s = initialState();
        files::ProjectInfo info;
        ASSERT_EQ(brolk::files::errorText(files::openProject(s, info, path, '.')), std::nullopt);
        const std::string again = (temp.path() / e.file).string();
        ASSERT_EQ(brolk::files::errorText(files::saveProject(s, info, again)), std::nullopt);
        EXPECT_EQ(brolk::testing::readBytes(again), brolk::testing::readBytes(path));

        // On a Czech desktop.
        s = initialState();
        ASSERT_EQ(brolk::files::errorText(files::openProject(s, info, path, ',')), std::nullopt);

        const std::vector<PageId> filled = files::examplePages(e);
        ASSERT_EQ(filled.size(), 2u);
        for (PageId page : filled) {
            SCOPED_TRACE(pageControls(page).idText);
            const auto applied = runAndApply(page, s, ',');
            ASSERT_EQ(applied.error, std::nullopt);
            const PageControls& descr = pageControls(page);
            if (!descr.messageField.empty()) {
                EXPECT_EQ(s.field(descr.messageField), "");
            }
            const Plot& plot = applied.run.plot;
            ASSERT_TRUE(plot.valid);
            ASSERT_EQ(plot.rows.size(), 5u);
            // The design row: a VMK page's own, a ZMK page's deepest basin.
            const int design =
                pageEntry(page).rating == Rating::Computed ? plot.design : deepestRow(plot);
            ASSERT_GE(design, 0);
            EXPECT_GT(*plot.rows[static_cast<std::size_t>(design)].d, 0.0);
            // Every row has its results: no failed step, no h2 below hk.
            const Grid& grid = s.grids.at(resultGrid(descr).name);
            for (const PlotRow& row : plot.rows)
                for (int c = 0; c < grid.colCount(); ++c) {
                    const brolk::pages::ShownText cell = grid.cell(c, row.row);
                    EXPECT_FALSE(cell.empty()) << "row " << row.row << ", column " << c;
                    EXPECT_NE(cell, "chyba") << "row " << row.row;
                    EXPECT_NE(cell, "h2<hk") << "row " << row.row;
                }
        }
    }
}
