// A page added to the registry later than the fixed lines: the project file
// keeps its inputs by page, not by kind. The test builds such a page (a copy
// of VMK-OV with σ = 1.10 and fields of its own) beside the eight.

#include "files/messages.h"
#include "files/project.h"

#include "pages/controls.h"
#include "pages/state.h"

#include "tests/temp_dir.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace files = brolk::files;
namespace pages = brolk::pages;
using brolk::testing::readBytes;
using brolk::testing::writeBytes;
using files::ProjectInfo;
using files::ProjectPage;
using pages::In;
using pages::PageId;
using pages::State;

namespace {

constexpr std::string_view kNinth = "VMK-OV2";

// The registry's pages and a ninth, a copy of VMK-OV: every input of its own
// field ("VMK-OV2:" and the name of VMK-OV's field).
std::vector<ProjectPage> withNinthPage() {
    std::vector<ProjectPage> list = files::registryPages();
    ProjectPage ninth = list.front();
    EXPECT_EQ(ninth.idText, "VMK-OV");
    ninth.idText = kNinth;
    for (std::string& field : ninth.inputs)
        if (!field.empty())
            field = std::string(kNinth) + ":" + field;
    list.push_back(ninth);
    return list;
}

const std::string& ninthField(const std::vector<ProjectPage>& list, In q) {
    return list.back().inputs[static_cast<std::size_t>(q)];
}

// The state at start with the ninth page's fields at VMK-OV's defaults, σ = 1.10.
State stateWith(const std::vector<ProjectPage>& list) {
    State s = pages::initialState();
    const pages::Roles& first = pages::roles(PageId::VmkOv);
    for (int i = 0; i < pages::kInputCount; ++i) {
        const auto q = static_cast<In>(i);
        if (!first[q].empty())
            s.fields[ninthField(list, q)] = s.field(first[q]);
    }
    s.fields[ninthField(list, In::Sigma)] = "1.10";
    return s;
}

class ProjectPages : public ::testing::Test {
  protected:
    std::string path(const std::string& name) const { return (temp_.path() / name).string(); }

    brolk::testing::TempDir temp_{"brolk-project-pages"};
    const std::vector<ProjectPage> list_ = withNinthPage();
};

// The eight pages keep their inputs on the fixed lines alone (the chute's side
// slope, which no fixed line holds, stays unsaved): no line after the tables,
// so their files stay byte for byte as they were.
TEST_F(ProjectPages, TodaysPagesHaveNoLinesOfTheirOwn) {
    std::string bytes;
    ASSERT_EQ(files::errorText(files::produceProject(pages::initialState(), ProjectInfo{},
                                                     [&bytes](std::string_view b) { bytes += b; })),
              std::nullopt);
    EXPECT_EQ(bytes.find("Vlastnosti projektu:"), std::string::npos);
    EXPECT_EQ(bytes.find(".sigma="), std::string::npos);
}

TEST_F(ProjectPages, NinthPageRoundTripsItsOwnValues) {
    State s = stateWith(list_);
    s.fields[ninthField(list_, In::Sigma)] = "1.2";
    s.fields[ninthField(list_, In::Qmax)] = "5";
    s.fields[pages::roles(PageId::VmkOv).qmax] = "4";
    ProjectInfo info;
    info[ProjectInfo::Akce] = "Jez Brolk";
    ASSERT_EQ(files::errorText(files::saveProject(s, info, path("p9.txt"), list_)), std::nullopt);

    // The eight pages' part of the file is what it was: the ninth page adds
    // key lines at the end only.
    const std::string bytes = readBytes(path("p9.txt"));
    ASSERT_EQ(files::errorText(files::saveProject(s, info, path("p8.txt"))), std::nullopt);
    const std::string eight = readBytes(path("p8.txt"));
    ASSERT_EQ(bytes.substr(0, eight.size()), eight);
    EXPECT_NE(bytes.find("\r\nVMK-OV2.sigma=\r\n1.2\r\n"), std::string::npos);
    EXPECT_NE(bytes.find("\r\nVMK-OV2.Qmax=\r\n5\r\n"), std::string::npos);

    State opened = stateWith(list_);
    ProjectInfo openedInfo;
    ASSERT_EQ(files::errorText(files::openProject(opened, openedInfo, path("p9.txt"), '.', list_)),
              std::nullopt);
    EXPECT_EQ(openedInfo, info);
    EXPECT_EQ(opened.field(ninthField(list_, In::Sigma)), "1.2");
    EXPECT_EQ(opened.field(ninthField(list_, In::Qmax)), "5");
    EXPECT_EQ(opened.field(pages::roles(PageId::VmkOv).qmax), "4");
    EXPECT_EQ(opened.field(pages::roles(PageId::VmkOv).sigma),
              s.field(pages::roles(PageId::VmkOv).sigma));
    // The other pages of its kind share VMK-OV's fixed lines, as before.
    EXPECT_EQ(opened.field(pages::roles(PageId::VmkDv).qmax), "4");
    EXPECT_EQ(opened.grids, s.grids);

    // Saved again, the same bytes.
    ASSERT_EQ(files::errorText(files::saveProject(opened, openedInfo, path("again.txt"), list_)),
              std::nullopt);
    EXPECT_EQ(readBytes(path("again.txt")), bytes);
}

// Without a title block the page's lines come under the block's title alone.
TEST_F(ProjectPages, NinthPageLinesMakeTheirBlockWithoutATitleBlock) {
    State s = stateWith(list_);
    ASSERT_EQ(files::errorText(files::saveProject(s, ProjectInfo{}, path("p.txt"), list_)),
              std::nullopt);
    const std::string bytes = readBytes(path("p.txt"));
    EXPECT_NE(bytes.find("\r\nVlastnosti projektu:\r\nVMK-OV2.Qmin=\r\n"), std::string::npos);
    State opened = pages::initialState();
    ProjectInfo info;
    ASSERT_EQ(files::errorText(files::openProject(opened, info, path("p.txt"), '.', list_)),
              std::nullopt);
    EXPECT_TRUE(info.empty());
    EXPECT_EQ(opened.field(ninthField(list_, In::Sigma)), "1.10");
}

// A file saved before the ninth page existed holds nothing of it. The page
// takes the project's values of its kind, as VMK-DV and the other pages of
// the kind take them from the fixed lines: the designer sees the structure of
// the opened project on every page, not a default channel (nor the previous
// project's) that the project never described.
TEST_F(ProjectPages, AFileWithoutTheNinthPageGivesItTheValuesOfItsKind) {
    State s = pages::initialState();
    const pages::Roles& first = pages::roles(PageId::VmkOv);
    s.fields[first.sigma] = "1.07";
    s.fields[first.qmax] = "7";
    s.fields[first.phi] = "0.93";
    ASSERT_EQ(files::errorText(files::saveProject(s, path("old.txt"))), std::nullopt);

    State opened = stateWith(list_);
    ProjectInfo info;
    ASSERT_EQ(files::errorText(files::openProject(opened, info, path("old.txt"), '.', list_)),
              std::nullopt);
    for (int i = 0; i < pages::kInputCount; ++i) {
        const auto q = static_cast<In>(i);
        if (!first[q].empty()) {
            EXPECT_EQ(opened.field(ninthField(list_, q)), s.field(first[q])) << first[q];
        }
    }
}

// A hand-edited file with some of the page's lines: those it has, the rest
// from its kind; keys of other pages or quantities are passed over.
TEST_F(ProjectPages, MissingOrUnknownKeyLinesAreTakenFromTheKindOrPassedOver) {
    State s = pages::initialState();
    s.fields[pages::roles(PageId::VmkOv).qmin] = "0.5";
    ASSERT_EQ(files::errorText(files::saveProject(s, path("old.txt"))), std::nullopt);
    std::string bytes = readBytes(path("old.txt"));
    bytes += "Vlastnosti projektu:\r\nVMK-OV2.Qmax=\r\n9\r\nVMK-OV9.Qmax=\r\n8\r\n"
             "VMK-OV2.unknown=\r\n7\r\nakce=\r\nJez\r\n";
    writeBytes(path("edited.txt"), bytes);

    State opened = stateWith(list_);
    ProjectInfo info;
    ASSERT_EQ(files::errorText(files::openProject(opened, info, path("edited.txt"), '.', list_)),
              std::nullopt);
    EXPECT_EQ(opened.field(ninthField(list_, In::Qmax)), "9");
    EXPECT_EQ(opened.field(ninthField(list_, In::Qmin)), "0.5");
    EXPECT_EQ(info[ProjectInfo::Akce], "Jez");
}

// A text of the ninth page the file would not give back is named like any other.
TEST_F(ProjectPages, NinthPageTextsAreCheckedLikeTheOthers) {
    State s = stateWith(list_);
    const std::string& sigma = ninthField(list_, In::Sigma);
    s.fields[sigma] = "1,1\t\u03A9";
    const auto controls = files::textsWithControlCharacters(s, {}, list_);
    ASSERT_EQ(controls.size(), 1u);
    EXPECT_EQ(controls[0], sigma);
    const auto lost = files::charactersLostOnSaving(s, {}, list_);
    ASSERT_EQ(lost.size(), 1u);
    EXPECT_EQ(lost[0].where, sigma);
}

TEST(ProjectInputKeys, EachQuantityHasItsOwnKey) {
    std::set<std::string_view> keys;
    for (int i = 0; i < pages::kInputCount; ++i) {
        const std::string_view key = files::inputKey(static_cast<In>(i));
        EXPECT_FALSE(key.empty());
        EXPECT_EQ(key.find_first_of(".= "), std::string_view::npos) << key;
        EXPECT_TRUE(keys.insert(key).second) << key;
    }
}

} // namespace
