// brolk-cli --strict on runs that computed nothing and on the page's "step
// too large" for a step far too small; texts echoed to a terminal with their
// control characters escaped; saves and title entries refused with messages.

#include "cli/cli.h"
#include "files/project.h"

#include "tests/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

using brolk::cli::runCli;

namespace {

struct Result {
    int code;
    std::string out;
    std::string err;
};

Result cli(std::vector<std::string> args) {
    std::ostringstream out, err;
    const int code = runCli(args, out, err, '.');
    return {code, out.str(), err.str()};
}

std::vector<std::string> withSets(const std::vector<std::string>& sets,
                                  std::vector<std::string> tail) {
    std::vector<std::string> args;
    for (const std::string& s : sets)
        args.insert(args.end(), {"--set", s});
    args.insert(args.end(), tail.begin(), tail.end());
    return args;
}

const std::vector<std::string> kVmk = {"Edit9=2",      "Edit13=10",  "Edit23=4",    "Edit1=5",
                                       "Edit15=0.002", "Edit16=1.5", "Edit17=0.03", "Edit18=0.035",
                                       "Edit19=6",     "Edit21=1",   "Edit7=0.95",  "Edit58=6",
                                       "Edit25=6",     "Edit4=1",    "Edit3=2"};
const std::vector<std::string> kChute = {
    "Edit170=5",           "Edit166=3",           "Edit169=0.3",      "StringGrid9:0:1=10",
    "StringGrid9:1:1=1.5", "StringGrid9:2:1=0.5", "StringGrid9:3:1=8"};

std::vector<std::string> plus(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

} // namespace

TEST(CliStrict, RunsThatComputeNothingAndStepsFarTooSmallExitThree) {
    struct Case {
        const char* what;
        std::vector<std::string> sets;
        const char* page;
        int plain;        // exit status without --strict
        int strict;       // with --strict
        std::string said; // in the JSON's checks or on the error output
    };
    const Case cases[] = {
        {"the chute example", kChute, "ZMK-SM-OV", 0, 0, ""},
        {"no row with a discharge", plus(kChute, {"StringGrid9:0:1="}), "ZMK-SM-OV", 0, 3,
         "\"field\": \"Edit164\", \"row\": null, \"text\": \"Tabulka nemá žádný řádek s "
         "průtokem: žádný z 13 řádků nemá vyplněny všechny čtyři hodnoty"},
        {"a row count of 0", plus(kChute, {"Edit164=0"}), "ZMK-SM-OV", 0, 3,
         "Upozornění: ZMK-SM-OV, počet řádků Edit164 = 0 není kladný: stránka počítá s 1 "
         "řádkem"},
        {"a row count below 0", plus(kChute, {"Edit164=-5"}), "ZMK-SM-OV", 0, 3,
         "počet řádků Edit164 = -5 není kladný"},
        {"a step far too small", plus(kVmk, {"Edit23=1e-300"}), "VMK-OV", 0, 3,
         "\"field\": \"Edit23\", \"row\": null, \"text\": \"(Qmax − Qmin)/Qp = 8.00·10³⁰⁰ "
         "kroků, nejvýš 29 (řada má nejvýš 31 průtoků): zvětšete Qp nad 0.27 m³/s"},
        {"a span far too large", plus(kVmk, {"Edit13=1e300"}), "VMK-OV", 0, 3,
         "(Qmax − Qmin)/Qp = 2.50·10²⁹⁹ kroků, nejvýš 29"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        brolk::testing::TempDir dir("brolk-cli-strict");
        const std::string reports = dir.path().string();
        const Result plain = cli(withSets(c.sets, {"--report-dir", reports, "--json", c.page}));
        EXPECT_EQ(plain.code, c.plain) << plain.err;
        const Result strict =
            cli(withSets(c.sets, {"--report-dir", reports, "--json", "--strict", c.page}));
        EXPECT_EQ(strict.code, c.strict) << strict.err;
        if (!c.said.empty()) {
            EXPECT_NE((strict.out + strict.err).find(c.said), std::string::npos)
                << strict.out << strict.err;
        }
    }
    // The page's own message stays as it was, for the tools that read it.
    const Result step = cli(withSets(plus(kVmk, {"Edit23=1e-300"}), {"--json", "VMK-OV"}));
    EXPECT_NE(step.out.find("\"Edit182\": \"Příliš velký krok při načítání průtoků při daném "
                            "rozpětí.\""),
              std::string::npos)
        << step.out;
    // The help lists every reason for exit 3.
    const Result help = cli({"--help"});
    for (const char* reason :
         {"kontrola návrhu našla chybu nebo varování", "stránka zadání odmítla svou zprávou",
          "nemá žádný řádek s průtokem", "počet řádků 0 nebo záporný"})
        EXPECT_NE(help.out.find(reason), std::string::npos) << reason;
}

TEST(CliTerminal, ControlCharactersAreEscapedOnTheTerminalAndInJson) {
    const Result plain = cli({"--set", "Edit26=1\x1b[31m", "--set", "Edit29=2\a", "ZMK-OV"});
    EXPECT_EQ(plain.code, 1);
    EXPECT_NE(plain.err.find("'1\\e[31m' není platné číslo"), std::string::npos) << plain.err;
    for (const std::string* s : {&plain.out, &plain.err})
        for (char ch : *s)
            EXPECT_TRUE(ch == '\n' || static_cast<unsigned char>(ch) >= 0x20)
                << "raw control " << int(ch) << " in " << *s;
    const Result bell = cli({"--set", "Edit26=5", "--set", "Edit29=2\a", "ZMK-OV"});
    EXPECT_NE(bell.err.find("'2\\x07' není platné číslo"), std::string::npos) << bell.err;
    const Result c1 = cli({"--set",
                           "Edit26=5\xc2\x9b"
                           "31m",
                           "ZMK-OV"});
    EXPECT_NE(c1.err.find("'5\\u009b31m'"), std::string::npos) << c1.err;
    // JSON escapes them as JSON does.
    const Result json = cli({"--set", "Edit26=1\x1b[31m", "--json", "ZMK-OV"});
    EXPECT_NE(json.out.find("1\\u001b[31m"), std::string::npos) << json.out;
    // DEL and the C1 controls stay valid JSON escapes.
    const Result del = cli({"--set", "Edit26=5\x7f\xc2\x9b", "--json", "ZMK-OV"});
    EXPECT_NE(del.out.find("\"Edit26\": \"5\\u007f\\u009b\""), std::string::npos) << del.out;
}

TEST(CliSave, ARefusedSaveKeepsTheOldFileAndLongTitleEntriesAreRefused) {
    brolk::testing::TempDir dir("brolk-cli-save");
    const std::string p = (dir.path() / "p.txt").string();
    ASSERT_EQ(cli({"--set", "Edit24=3", "--set", "StringGrid2:0:3=5", "--save", p}).code, 0);
    const std::string before = brolk::testing::readBytes(p);
    const Result bad = cli({"--project", p, "--set", "StringGrid2:1:3=2m", "--save", p});
    EXPECT_EQ(bad.code, 1);
    EXPECT_NE(bad.err.find("Tabulka ZMK-OV, řádek 3, hd: '2m' není číslo"), std::string::npos)
        << bad.err;
    EXPECT_EQ(brolk::testing::readBytes(p), before);
    // A line break in a field is saved as a blank, and said.
    const Result lines = cli({"--project", p, "--set", "Edit9=4\n5", "--save", p});
    EXPECT_EQ(lines.code, 0) << lines.err;
    EXPECT_NE(lines.err.find("Upozornění: konce řádků a jiné řídicí znaky jsou uloženy jako "
                             "mezery (Edit9)"),
              std::string::npos)
        << lines.err;
    const Result longInfo =
        cli({"--info", "akce=" + std::string(brolk::files::kMaxInfoChars + 1, 'x'), "--save", p});
    EXPECT_EQ(longInfo.code, 2);
    EXPECT_NE(longInfo.err.find("--info akce: text je delší než 4000 znaků"), std::string::npos)
        << longInfo.err;
}
