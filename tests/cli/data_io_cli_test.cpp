// brolk-cli --vary, --table and --decimal.
#include "cli/cli.h"

#include "tests/temp_dir.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>

using brolk::cli::runCli;
using brolk::testing::readBytes;
using brolk::testing::TempDir;
using brolk::testing::writeBytes;

namespace {

// Holds what one in-process run of runCli produced: its exit code and the text it wrote to its two
// streams.
struct Result {
    int code;
    std::string out;
    std::string err;
};

// Runs the CLI against string streams instead of the console. sep is passed to runCli as the
// regional decimal separator and defaults to '.'; MarkOfTheCsv shows that ',' here acts like a
// regional comma.
Result cli(std::vector<std::string> args, char sep = '.') {
    std::ostringstream out, err;
    const int code = runCli(args, out, err, sep);
    return {code, out.str(), err.str()};
}

// Builds the shared argument list: the report directory, then fifteen field assignments, each
// pushed as a "--set" and "EditN=value" pair. Tests append their own options and the page name
// after it.
std::vector<std::string> vmkWorked(const std::string& dir) {
    std::vector<std::string> a = {"--report-dir", dir};
    for (const char* s : {"Edit9=2", "Edit13=10", "Edit23=4", "Edit1=5", "Edit15=0.002",
                          "Edit16=1.5", "Edit17=0.03", "Edit18=0.035", "Edit19=6", "Edit21=1",
                          "Edit7=0.95", "Edit58=6", "Edit25=6", "Edit4=1", "Edit3=2"}) {
        a.push_back("--set");
        a.push_back(s);
    }
    return a;
}

// Parses captured stdout as a JSON object. Text that is not valid JSON gives an empty object, so
// later lookups fail their comparisons instead of crashing.
QJsonObject json(const std::string& out) {
    return QJsonDocument::fromJson(QByteArray::fromStdString(out)).object();
}

} // namespace

// The run and its report file are those of the unvaried inputs; each variant
// equals a run with its value.
TEST(CliVary, VariantsBesideTheUnvariedRun) {
    TempDir dir("brolk-vary");
    const std::string d = dir.path().string();
    auto plain = vmkWorked(d);
    // The unvaried baseline supplies both the JSON to compare against and the report file
    // k_VMK_OV.txt that it writes into d.
    plain.insert(plain.end(), {"--json", "VMK-OV"});
    const Result base = cli(plain);
    ASSERT_EQ(base.code, 0) << base.err;
    const std::string report = readBytes(dir.path() / "k_VMK_OV.txt");

    auto varied = vmkWorked(d);
    varied.insert(varied.end(), {"--vary", "Edit17=0.025,0.03,0.035", "--json", "VMK-OV"});
    const Result r = cli(varied);
    ASSERT_EQ(r.code, 0) << r.err;
    // The varied run writes into the same directory, so identical bytes show the variants did not
    // overwrite the baseline's report.
    EXPECT_EQ(readBytes(dir.path() / "k_VMK_OV.txt"), report);
    const QJsonObject o = json(r.out);
    const QJsonObject b = json(base.out);
    EXPECT_EQ(o["fields"], b["fields"]);
    EXPECT_EQ(o["grid"], b["grid"]);
    // Raw text offsets are compared because key order is lost once the JSON is parsed; the
    // variants object must come after the checks array.
    EXPECT_GT(r.out.find("\"variants\": {"), r.out.find("\"checks\": ["));
    const QJsonObject v = o["variants"].toObject();
    EXPECT_EQ(v["field"].toString(), "Edit17");
    const QJsonArray values = v["values"].toArray();
    ASSERT_EQ(values.size(), 3);
    // Index 1 is 0.03, the value vmkWorked already sets for Edit17, so "current" is expected to be
    // true only when i == 1.
    const char* nd[] = {"0.025", "0.03", "0.035"};
    TempDir other("brolk-vary-one"); // the separate runs write their reports there
    for (int i = 0; i < 3; ++i) {
        auto one = vmkWorked(other.path().string());
        // This appends a second --set for Edit17 after vmkWorked's Edit17=0.03, so the check
        // relies on the later assignment taking effect.
        one.insert(one.end(), {"--set", std::string("Edit17=") + nd[i], "--json", "VMK-OV"});
        const QJsonObject f = json(cli(one).out)["fields"].toObject();
        const QJsonObject x = values[i].toObject();
        SCOPED_TRACE(nd[i]);
        EXPECT_EQ(x["value"].toString(), nd[i]);
        EXPECT_EQ(x["current"].toBool(), i == 1);
        // A variant's Q, d and Lv must equal fields Edit22, Edit20 and Edit28 of a separate run
        // made with that value.
        EXPECT_EQ(x["Q"].toString(), f["Edit22"].toString());
        EXPECT_EQ(x["d"].toString(), f["Edit20"].toString());
        EXPECT_EQ(x["Lv"].toString(), f["Edit28"].toString());
        EXPECT_FALSE(x["d"].toString().isEmpty());
    }
    // The report file is still that of the unvaried run.
    EXPECT_EQ(readBytes(dir.path() / "k_VMK_OV.txt"), report);

    // Plain output: the listing, then the table.
    auto table = vmkWorked(d);
    // "±20%/3" asks for three values spread over ±20% of Edit138. With a current value of 1.05,
    // marked by *, the ends are 1.05 × 0.8 = 0.84 and 1.05 × 1.2 = 1.26.
    table.insert(table.end(), {"--vary", "Edit138=±20%/3", "VMK-OV"});
    const Result t = cli(table);
    ASSERT_EQ(t.code, 0) << t.err;
    EXPECT_NE(t.out.find("Varianty zadání (Edit138, σ):\n"), std::string::npos) << t.out;
    EXPECT_NE(t.out.find("1.05 *"), std::string::npos) << t.out;
    EXPECT_NE(t.out.find("0.84"), std::string::npos);
    EXPECT_NE(t.out.find("1.26"), std::string::npos);
}

// Each bad --vary argument must exit with code 2, put its message on stderr and leave stdout
// empty. "0.03;abc" shows that ';' also separates values, so 'abc' is reported as the 2nd value.
// "/1" falls outside the allowed count of 2 to 200.
TEST(CliVary, UsageErrors) {
    for (const auto& [arg, text] : std::vector<std::pair<std::string, std::string>>{
             {"Edit163=1,2", "Pole Edit163 nelze měnit ve variantách stránky VMK-OV"},
             {"Edit20=1,2", "Pole Edit20 nelze měnit"},
             {"Edit17", "--vary potřebuje EditN=HODNOTY"},
             {"Edit17=0.03;abc", "2. hodnota 'abc' není platné číslo."},
             {"Edit17=±20%/1", "Počet hodnot rozsahu musí být 2 až 200."}}) {
        const Result r = cli({"--vary", arg, "VMK-OV"});
        EXPECT_EQ(r.code, 2) << arg;
        EXPECT_NE(r.err.find(text), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty());
    }
}

TEST(CliTable, RatingTableFromAFile) {
    TempDir dir("brolk-table");
    const auto file = dir.path() / "mk.csv";
    // The data is semicolon-separated with comma decimals. The leading "# mereni" line is taken as
    // the header, so "hd;Q;h;vp" becomes row 2, and its text 'hd' fails as a number with exit code
    // 1.
    writeBytes(file, "# mereni\nhd;Q;h;vp\n1,2;10;1,0;1,0\n1,6;10;1,0;1,0\n");
    const std::vector<std::string> fields = {"--set",    "Edit26=5", "--set",
                                             "Edit29=2", "--set",    "Edit31=0.95"};
    auto args = fields;
    args.insert(args.end(),
                {"--table", file.string(), "--table-columns", "hd,Q,h,vp", "--json", "ZMK-OV"});
    // The first line is the header ("# mereni"), the second a row of texts.
    Result r = cli(args);
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("Řádek 2, sloupec 1 (hd): 'hd' není platné číslo"), std::string::npos)
        << r.err;

    // Once the comment line is removed, the real header is recognised and the two data rows load.
    // Edit24 then reads 2 and the grid has three rows.
    writeBytes(file, "hd;Q;h;vp\n1,2;10;1,0;1,0\n1,6;10;1,0;1,0\n");
    r = cli(args);
    ASSERT_EQ(r.code, 0) << r.err;
    const QJsonObject o = json(r.out);
    EXPECT_EQ(o["fields"].toObject()["Edit24"].toString(), "2");
    const QJsonArray cells = o["grid"].toObject()["cells"].toArray();
    ASSERT_EQ(cells.size(), 3);
    EXPECT_EQ(cells[1].toArray()[3].toString(), "0.53"); // the worked example's d
    EXPECT_EQ(cells[2].toArray()[3].toString(), "0.04");
    // By the header's names without --table-columns; with the window's comma.
    args = fields;
    args.insert(args.end(), {"--table", file.string(), "--json", "ZMK-OV"});
    // Without --table-columns, columns are matched by the header's names. With a regional ',' the
    // input grid keeps the file's text "1,2" unchanged.
    r = cli(args, ',');
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(json(r.out)["input_grid"].toObject()["cells"].toArray()[1].toArray()[1].toString(),
              "1,2");

    // --table on VMK-OV and --table-columns without --table are usage errors (code 2). A missing
    // file is a run error (code 1).
    EXPECT_EQ(cli({"--table", file.string(), "VMK-OV"}).code, 2);
    EXPECT_EQ(cli({"--table-columns", "Q,hd,h,vp", "ZMK-OV"}).code, 2);
    r = cli({"--table", (dir.path() / "none.csv").string(), "ZMK-OV"});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("nelze otevřít"), std::string::npos);
}

// --decimal changes the numbers of the CSV only; the run and its listing keep
// the regional separator.
TEST(CliDecimal, MarkOfTheCsv) {
    TempDir dir("brolk-decimal");
    auto args = vmkWorked(dir.path().string());
    const auto csv = dir.path() / "t.csv";
    // --decimal "," makes the CSV write "10,0" with ';' between values, while the listing still
    // prints "d = 0.".
    args.insert(args.end(), {"--csv", csv.string(), "--decimal", ",", "VMK-OV"});
    Result r = cli(args);
    ASSERT_EQ(r.code, 0) << r.err;
    const std::string withComma = readBytes(csv);
    EXPECT_NE(withComma.find("10,0;"), std::string::npos) << withComma;
    EXPECT_NE(r.out.find("  d = 0."), std::string::npos) << r.out; // the listing keeps its mark
    args = vmkWorked(dir.path().string());
    args.insert(args.end(), {"--csv", csv.string(), "VMK-OV"});
    // A regional ',' without --decimal must produce the same CSV bytes as --decimal ",".
    ASSERT_EQ(cli(args, ',').code, 0);
    EXPECT_EQ(readBytes(csv), withComma); // the same as a run with a regional comma
    args = vmkWorked(dir.path().string());
    args.insert(args.end(), {"--csv", csv.string(), "--decimal", ".", "VMK-OV"});
    // In the other direction, --decimal "." under a regional ',' must match a default run, which
    // writes "10.0" followed by ','.
    ASSERT_EQ(cli(args, ',').code, 0);
    const std::string withPoint = readBytes(csv);
    args = vmkWorked(dir.path().string());
    args.insert(args.end(), {"--csv", csv.string(), "VMK-OV"});
    ASSERT_EQ(cli(args).code, 0);
    EXPECT_EQ(readBytes(csv), withPoint);
    EXPECT_NE(withPoint.find("10.0,"), std::string::npos) << withPoint;
    // ';' is refused as a decimal mark with code 2.
    EXPECT_EQ(cli({"--decimal", ";", "VMK-OV"}).code, 2);
}
