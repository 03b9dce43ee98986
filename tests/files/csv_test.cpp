#include "files/csv.h"

#include "tests/pages/page_fixture.h"

#include <gtest/gtest.h>

using namespace brolk;
using namespace brolk::pages;
using namespace brolk::pages::testing;

namespace {

// The controls of the pages by role.
const brolk::pages::Roles& zmkOv = brolk::pages::roles(brolk::pages::PageId::ZmkOv);

const std::string kBom = "\xEF\xBB\xBF";

State zmkOvWorkedExample() {
    State s = initialState();
    setFields(s, {{zmkOv.b, "5"}, {zmkOv.s, "2"}, {zmkOv.phi, "0.95"}});
    setRow(s, zmkOv.inputGrid, 1, {"10", "1.2", "1.0", "1.0"});
    setRow(s, zmkOv.inputGrid, 2, {"10", "1.6", "1.0", "1.0"});
    return s;
}

} // namespace

// The worked example of the weir page, as a spreadsheet on an English and on
// a Czech desktop: the cells carry the regional decimal separator, so the
// list separator changes with it.
TEST(Csv, VmkOvWorkedExampleUnderBothSeparators) {
    struct Case {
        char decimal;
        std::string bytes;
    };
    const Case cases[] = {
        {'.', kBom + "Q/ [m3/s],hd/ [m],h0/ [m],h1/ [m],h2/ [m],d/ [m]\r\n"
                     "2.0,0.46,0.31,0.05,0.63,0.23\r\n"
                     "6.0,0.88,0.60,0.15,1.09,0.31\r\n"
                     "10.0,1.18,0.81,0.25,1.39,0.35\r\n"},
        {',', kBom + "Q/ [m3/s];hd/ [m];h0/ [m];h1/ [m];h2/ [m];d/ [m]\r\n"
                     "2,0;0,46;0,31;0,05;0,63;0,23\r\n"
                     "6,0;0,88;0,60;0,15;1,09;0,31\r\n"
                     "10,0;1,18;0,81;0,25;1,39;0,35\r\n"},
    };
    for (const Case& c : cases) {
        State s = vmkOvWorkedExample();
        const Applied a = runAndApply(PageId::VmkOv, s, c.decimal);
        ASSERT_FALSE(a.error);
        EXPECT_EQ(files::pageCsv(s, pageControls(PageId::VmkOv), c.decimal), c.bytes) << c.decimal;
    }
}

// A ZMK page exports its input columns beside the results, row by row; the
// empty rows below the last filled one are left out, a text with the list
// separator in it is quoted.
TEST(Csv, ZmkOvInputsBesideResults) {
    State s = zmkOvWorkedExample();
    ASSERT_FALSE(runAndApply(PageId::ZmkOv, s, '.').error);
    // A cell typed with a comma on an English desktop is read as a number
    // and must stay one field in the file.
    s.grids.at(zmkOv.inputGrid).setCell(3, 2, "1,0");
    EXPECT_EQ(files::pageCsv(s, pageControls(PageId::ZmkOv), '.'),
              kBom + "Q/[m3/s],hd/ [m],h/ [m],vp/ [m/s],h1/ [m],h2/ [m],typ VS (d=0),d/ [m],typ VS "
                     "(d),K,Lv/ [m]\r\n"
                     "10,1.2,1.0,1.0,0.29,1.55,oddaleny,0.53,vzduty,4.5,6.2\r\n"
                     "10,1.6,1.0,\"1,0\",0.29,1.55,vzduty,0.04,vzduty,5.0,6.4\r\n");

    State cz = zmkOvWorkedExample();
    ASSERT_FALSE(runAndApply(PageId::ZmkOv, cz, ',').error);
    EXPECT_EQ(files::pageCsv(cz, pageControls(PageId::ZmkOv), ','),
              kBom + "Q/[m3/s];hd/ [m];h/ [m];vp/ [m/s];h1/ [m];h2/ [m];typ VS (d=0);d/ [m];typ VS "
                     "(d);K;Lv/ [m]\r\n"
                     "10;1.2;1.0;1.0;0,29;1,55;oddaleny;0,53;vzduty;4,5;6,2\r\n"
                     "10;1.6;1.0;1.0;0,29;1,55;vzduty;0,04;vzduty;5,0;6,4\r\n");
}

TEST(Csv, QuotingAsRfc4180) {
    struct Case {
        std::string text;
        char sep;
        std::string field;
    };
    const Case cases[] = {
        {"0,29", ',', "\"0,29\""},
        {"0,29", ';', "0,29"},
        {"a;b", ';', "\"a;b\""},
        {"say \"x\"", ',', "\"say \"\"x\"\"\""},
        {"two\r\nlines", ',', "\"two\r\nlines\""},
        {" 1.5", ',', "\" 1.5\""},
        {"", ',', ""},
        {"chyba", ';', "chyba"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(files::csvField(c.text, c.sep), c.field) << c.text;
    EXPECT_EQ(files::csvBytes({{"a", "b"}, {"", "x,y"}}, ','), kBom + "a,b\r\n,\"x,y\"\r\n");
}

// A page that never ran exports its header row alone.
TEST(Csv, FreshPageIsItsHeader) {
    const State s = initialState();
    EXPECT_EQ(files::pageCsv(s, pageControls(PageId::VmkDv), ','),
              kBom + "Q/ [m3/s];hd/ [m];h0/ [m];h1/ [m];h2/ [m];d/ [m]\r\n");
}
