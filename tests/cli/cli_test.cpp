#include "cli/cli.h"
#include "files/cp1250.h"
#include "files/examples.h"
#include "files/fingerprint.h"
#include "files/sha256.h"
#include "pages/checks.h"
#include "pages/controls.h"

#include "tests/foreign_link.h"
#include "tests/temp_dir.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <regex>
#include <sstream>
#include <unistd.h>

using brolk::cli::runCli;

namespace {

struct Result {
    int code;
    std::string out;
    std::string err;
};

Result cli(const std::vector<std::string>& args, char sep = '.') {
    std::ostringstream out, err;
    const int code = runCli(args, out, err, sep);
    return {code, out.str(), err.str()};
}

// Each test runs in its own empty directory: reports land in the current one.
class Cli : public ::testing::Test {
  protected:
    void SetUp() override {
        old_ = std::filesystem::current_path();
        dir_ = std::filesystem::temp_directory_path() /
               ("brolk-cli-" + std::to_string(getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        std::filesystem::current_path(dir_);
    }
    void TearDown() override {
        std::filesystem::current_path(old_);
        std::filesystem::remove_all(dir_);
    }
    std::filesystem::path old_, dir_;
};

std::vector<std::string> vmkWorked() {
    std::vector<std::string> a;
    for (const char* s : {"Edit9=2", "Edit13=10", "Edit23=4", "Edit1=5", "Edit15=0.002",
                          "Edit16=1.5", "Edit17=0.03", "Edit18=0.035", "Edit19=6", "Edit21=1",
                          "Edit7=0.95", "Edit58=6", "Edit25=6", "Edit4=1", "Edit3=2"}) {
        a.push_back("--set");
        a.push_back(s);
    }
    return a;
}

} // namespace

TEST_F(Cli, JsonOfACompletedVmkRunWithItsReport) {
    auto args = vmkWorked();
    args.push_back("--json");
    args.push_back("VMK-OV");
    const Result r = cli(args);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("{\"page\": \"VMK-OV\", \"error\": null, \"fields\": {"),
              std::string::npos);
    EXPECT_NE(r.out.find("\"Edit71\": \"0.782\""), std::string::npos);
    EXPECT_NE(r.out.find("\"Edit2\": \"1.05\""), std::string::npos); // inputs too
    EXPECT_NE(r.out.find("\"grid\": {\"name\": \"StringGrid1\", \"rows\": 4, \"cells\": [[\" Q/ "
                         "[m3/s]\""),
              std::string::npos);
    EXPECT_NE(r.out.find("[\"10.0\", \"1.18\", \"0.81\", \"0.25\", \"1.39\", \"0.35\"]"),
              std::string::npos);
    EXPECT_NE(r.out.find("\"report\": \"k_VMK_OV.txt\""), std::string::npos);
    EXPECT_EQ(r.out.find("input_grid"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists("k_VMK_OV.txt"));
}

// The messages of a run are held and written at once; written to one stream
// with the output, both still come in the order the run wrote them: the
// listing before the comparisons and alternatives of a completed run, the
// error before the JSON of a failed one.
TEST_F(Cli, MessagesAndOutputKeepTheirOrderInOneStream) {
    std::vector<std::string> completed = vmkWorked();
    completed.push_back("VMK-OV");
    const std::vector<std::string> failed = {"--project", "neni.txt", "--json", "VMK-OV"};
    for (const auto& [args, messagesFirst] : {std::pair{completed, false}, {failed, true}}) {
        const Result apart = cli(args);
        ASSERT_FALSE(apart.out.empty());
        ASSERT_FALSE(apart.err.empty());
        std::ostringstream both;
        EXPECT_EQ(runCli(args, both, both, '.'), apart.code);
        EXPECT_EQ(both.str(), messagesFirst ? apart.err + apart.out : apart.out + apart.err);
    }
}

TEST_F(Cli, ZmkGridCellsAndAnErrorEndingTheRun) {
    const Result r = cli({"--set",  "Edit26=5",
                          "--set",  "Edit29=2",
                          "--set",  "Edit31=0.95",
                          "--set",  "StringGrid2:0:1=10",
                          "--set",  "StringGrid2:1:1=1.2",
                          "--set",  "StringGrid2:2:1=1.0",
                          "--set",  "StringGrid2:3:1=1.0",
                          "--set",  "StringGrid2:0:2=abc",
                          "--set",  "StringGrid2:1:2=1",
                          "--set",  "StringGrid2:2:2=1",
                          "--set",  "StringGrid2:3:2=1",
                          "--json", "ZMK-OV"});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, "ZMK-OV, řádek 2, Q/[m3/s]: 'abc' není platné číslo.\n");
    EXPECT_NE(r.out.find("\"error\": \"ZMK-OV, řádek 2, Q/[m3/s]: 'abc' není platné číslo.\""),
              std::string::npos);
    EXPECT_NE(r.out.find("[\"0.29\", \"1.55\", \"oddaleny\", \"0.53\", \"vzduty\", \"4.5\", "
                         "\"6.2\"]"),
              std::string::npos);
    EXPECT_NE(r.out.find("\"input_grid\": {\"name\": \"StringGrid2\", \"rows\": 14"),
              std::string::npos);
    EXPECT_NE(r.out.find("\"report\": null"), std::string::npos);
}

TEST_F(Cli, RowCountFieldRunsItsExitHandler) {
    const Result r = cli({"--set", "Edit24=0", "--set", "Edit26=5", "--set", "Edit29=2", "--set",
                          "Edit31=0.95", "--json", "ZMK-OV"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("\"Edit24\": \"1\""), std::string::npos);
    EXPECT_NE(r.out.find("\"rows\": 2"), std::string::npos);
}

TEST_F(Cli, UsageErrorsAndNoPage) {
    EXPECT_EQ(cli({"XYZ"}).code, 2);
    EXPECT_EQ(cli({"--set", "Edit999=1", "ZMK-OV"}).code, 2);
    EXPECT_EQ(cli({"--set", "noequals"}).code, 2);
    EXPECT_EQ(cli({"--set", "StringGrid2:9:1=1"}).code, 2);
    EXPECT_EQ(cli({"--set", "RadioGroup1=7"}).code, 2);
    EXPECT_EQ(cli({"--bogus"}).code, 2);
    EXPECT_EQ(cli({"--project"}).code, 2);
    const Result none = cli({"--json"});
    EXPECT_EQ(none.code, 0);
    EXPECT_EQ(none.out, "{\"page\": null, \"error\": null, \"fields\": {}, \"grid\": null, "
                        "\"report\": null, \"fingerprint\": \"" +
                            *brolk::files::projectFingerprint(brolk::pages::initialState(), {}) +
                            "\"}\n");
}

TEST_F(Cli, RadioGroupAndRefusedSeries) {
    auto args = vmkWorked();
    for (const char* s : {"RadioGroup1=2", "Edit72=0.499", "Edit23=0"}) {
        args.push_back("--set");
        args.push_back(s);
    }
    args.push_back("VMK-OV");
    const Result r = cli(args);
    EXPECT_EQ(r.code, 0);
    EXPECT_NE(r.out.find("Zpráva: Krok průtoků Qp musí být kladný."), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists("k_VMK_OV.txt"));
}

TEST_F(Cli, AnEarlierReportStaysWhenARunDoesNotReachIt) {
    auto args = vmkWorked();
    args.push_back("VMK-OV");
    ASSERT_EQ(cli(args).code, 0);
    std::ifstream first("k_VMK_OV.txt", std::ios::binary);
    const std::string before((std::istreambuf_iterator<char>(first)), {});
    // The weir of the last discharge drowns: no report this time.
    args.insert(args.end() - 1, {"--set", "Edit3=1"});
    ASSERT_EQ(cli(args).code, 0);
    std::ifstream second("k_VMK_OV.txt", std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(second)), {}), before);
    EXPECT_NE(before.find("max\r\n"), std::string::npos);
}

TEST_F(Cli, UnwritableReportIsAnErrorNamingTheFile) {
    std::filesystem::create_directory("k_VMK_OV.txt"); // a folder where the report should go
    auto args = vmkWorked();
    args.push_back("VMK-OV");
    const Result r = cli(args);
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("k_VMK_OV.txt"), std::string::npos);
}

TEST_F(Cli, ProjectOpenAndSave) {
    const Result saved = cli({"--set", "Edit26=4.5", "--save", "p.txt"});
    EXPECT_EQ(saved.code, 0) << saved.err;
    const Result loaded = cli({"--project", "p.txt", "--json", "ZMK-OV"});
    EXPECT_NE(loaded.out.find("\"Edit26\": \"4.5\""), std::string::npos) << loaded.out;
    const Result missing = cli({"--project", "nenÍ.txt", "ZMK-OV"});
    EXPECT_EQ(missing.code, 1);
    EXPECT_FALSE(missing.err.empty());
}

TEST_F(Cli, UsageErrorsExitTwoWithAMessageAndNeverAbort) {
    const std::string digits(30000, '9');
    const std::vector<std::vector<std::string>> cases = {
        {"--set", "StringGrid2:0:99999999999999999999=1", "ZMK-OV"},
        {"--set", "StringGrid2:99999999999999999999:1=5", "ZMK-OV"},
        {"--set", "StringGrid2:0:" + digits + "=1", "ZMK-OV"},
        {"--set", digits + "=1", "ZMK-OV"},
        {"--set", "StringGrid" + digits + ":0:1=1", "ZMK-OV"},
        {"--set", "StringGrid2:-1:1=1", "ZMK-OV"},
        {"--set", "StringGrid2:0:1:2=1", "ZMK-OV"},
        {"--set", "StringGrid2::1=1", "ZMK-OV"},
        {"--set", "StringGrid2:0:1", "ZMK-OV"},
        {"--set", "StringGrid99:0:1=1", "ZMK-OV"},
        {"--set", "=1", "ZMK-OV"},
        {"--set", "RadioGroup1=99999999999999999999", "VMK-OV"},
        {"--set", "\xFF\xFE=1", "ZMK-OV"},
        {"--" + digits},
        {"ZMK-OV", "VMK-OV"},
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(args[args.size() > 1 ? 1 : 0].substr(0, 40));
        const Result r = cli(args);
        EXPECT_EQ(r.code, 2);
        EXPECT_NE(r.err.find("Použití: brolk-cli"), std::string::npos);
        EXPECT_LT(r.err.size(), 1000u); // a long name is shortened in the message
    }
    // The cell form still works at the edge of the grid.
    EXPECT_EQ(cli({"--set", "StringGrid2:3:0013=1"}).code, 0);
}

TEST_F(Cli, NoArgumentsHelpAndVersion) {
    const Result none = cli({});
    EXPECT_EQ(none.code, 2);
    EXPECT_NE(none.err.find("Použití: brolk-cli"), std::string::npos);
    EXPECT_NE(none.err.find("--help"), std::string::npos);

    const Result help = cli({"--help"});
    EXPECT_EQ(help.code, 0);
    for (const char* part : {"VMK-OV", "VMK-DV", "VMK-SM-OV", "VMK-SM-DV", "ZMK-OV", "ZMK-DV",
                             "ZMK-SM-OV", "ZMK-SM-DV", "EditN", "RadioGroupN",
                             "StringGridN:COL:ROW", "Příklad:", "--set StringGrid2:0:2=12.5"})
        EXPECT_NE(help.out.find(part), std::string::npos) << part;
    for (std::size_t at = help.out.find(" \n"); at != std::string::npos; at = std::string::npos)
        ADD_FAILURE() << "trailing space in the help at " << at;
    // Symbols in the program's one style: letter indices on the line (Qmax, Qp),
    // digit indices as subscripts (h₁); no "Q_max" of the formula sources.
    const std::regex sourceSymbol(R"(\b[A-Za-z]{1,2}_[A-Za-z0-9]{1,3}\b)");
    for (auto it = std::sregex_iterator(help.out.begin(), help.out.end(), sourceSymbol);
         it != std::sregex_iterator(); ++it)
        ADD_FAILURE() << "symbol with an underscore in the help: " << it->str();
    EXPECT_NE(help.out.find("Edit13 je Qmax"), std::string::npos);
    EXPECT_NE(help.out.find("Q, hd, h₁, h₂, d"), std::string::npos);

    const Result version = cli({"--version"});
    EXPECT_EQ(version.code, 0);
    EXPECT_EQ(version.out, std::string("brolk-cli ") + BROLK_VERSION + "\n");
}

TEST_F(Cli, JsonIsValidUtf8WhateverTheBytes) {
    // A Windows-1250 text in an argument is decoded; a path that is no text at
    // all reads as Windows-1250 in the error.
    const Result set = cli({"--set", "Edit26=\x9A\xED\xF8ka", "--json", "ZMK-OV"});
    EXPECT_TRUE(brolk::files::isUtf8(set.out));
    EXPECT_NE(set.out.find("\"Edit26\": \"šířka\""), std::string::npos) << set.out;
    const Result path = cli({"--project", "chyb\xED.txt", "--json", "ZMK-OV"});
    EXPECT_EQ(path.code, 1);
    EXPECT_TRUE(brolk::files::isUtf8(path.out));
    EXPECT_NE(path.out.find("Soubor 'chybí.txt' nelze otevřít"), std::string::npos) << path.out;
}

TEST_F(Cli, ALossySaveWarnsAndStillSucceeds) {
    const Result r = cli({"--set", "Edit9=σ 😀 ř", "--save", "p.txt"});
    EXPECT_EQ(r.code, 0);
    EXPECT_NE(r.err.find("Varování: Edit9: znaky σ😀"), std::string::npos) << r.err;
    EXPECT_TRUE(std::filesystem::exists("p.txt"));
    EXPECT_EQ(cli({"--set", "Edit9=ř", "--save", "q.txt"}).err, "");
}

// --info sets an entry of the title block for the run; with --save it is
// saved with the project and comes back with it; a line break cannot split
// an entry over two lines of the file.
TEST_F(Cli, InfoEntriesGoWithTheProject) {
    Result r = cli({"--info", "akce=Jez Loučná", "--info", "priloha=D.1\n3", "--save", "p.txt"});
    EXPECT_EQ(r.code, 0) << r.err;
    r = cli({"--project", "p.txt", "--info", "stupen=DSP", "--save", "q.txt"});
    EXPECT_EQ(r.code, 0) << r.err;
    std::ifstream in("q.txt", std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    for (const char* part : {"\r\nVlastnosti projektu:\r\nakce=\r\nJez Lou\xE8n\xE1\r\n",
                             "\r\nstupen=\r\nDSP\r\n", "\r\npriloha=\r\nD.1 3\r\n"})
        EXPECT_NE(bytes.find(part), std::string::npos) << part;

    for (const char* bad : {"akce", "razitko=X", "=X", "Akce=X"}) {
        const Result b = cli({"--info", bad, "ZMK-OV"});
        EXPECT_EQ(b.code, 2) << bad;
        EXPECT_NE(b.err.find("--info"), std::string::npos) << b.err;
    }
    EXPECT_NE(cli({"--help"}).out.find("--info KLÍČ=TEXT"), std::string::npos);
}

// ------------------------------------------------------- pages, --fields, reports

TEST_F(Cli, PagesByIdOrTabCaptionInAnyCase) {
    for (const brolk::pages::PageControls& p : brolk::pages::allPageControls()) {
        std::string caption = p.tabCaption;
        std::string tight = caption;
        tight.erase(std::remove(tight.begin(), tight.end(), ' '), tight.end());
        std::string lowerId = p.idText;
        std::transform(lowerId.begin(), lowerId.end(), lowerId.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        for (const std::string& name : {p.idText, lowerId, caption, tight}) {
            const Result r = cli({"--json", name});
            EXPECT_NE(r.code, 2) << name << ": " << r.err;
            EXPECT_EQ(r.out.rfind("{\"page\": \"" + p.idText + "\"", 0), 0u) << name;
        }
    }
    EXPECT_EQ(cli({"--json", "VMK-S+M-OV"}).out.rfind("{\"page\": \"VMK-SM-OV\"", 0), 0u);
    for (const char* wrong : {"VMK-XX", "VMK OV", "VMK--OV", ""})
        EXPECT_EQ(cli({wrong}).code, 2) << wrong;
}

TEST_F(Cli, FieldsListsEveryControlOfAPage) {
    using namespace brolk::pages;
    for (const PageControls& p : allPageControls()) {
        SCOPED_TRACE(p.idText);
        const Result text = cli({"--fields", p.idText});
        ASSERT_EQ(text.code, 0) << text.err;
        for (const FieldControl& f : p.fields)
            EXPECT_NE(text.out.find("\n  " + f.name + " "), std::string::npos) << f.name;
        for (const GridControl& g : p.grids)
            EXPECT_NE(text.out.find("\n  " + g.name + "  "), std::string::npos) << g.name;

        const Result json = cli({"--fields", p.idText, "--json"});
        ASSERT_EQ(json.code, 0) << json.err;
        const QJsonObject o = QJsonDocument::fromJson(QByteArray::fromStdString(json.out)).object();
        EXPECT_EQ(o.value("page").toString().toStdString(), p.idText);
        const QJsonArray fields = o.value("fields").toArray();
        ASSERT_EQ(fields.size(), static_cast<int>(p.fields.size()));
        for (int i = 0; i < fields.size(); ++i) {
            const QJsonObject f = fields[i].toObject();
            const FieldControl& descr = p.fields[static_cast<std::size_t>(i)];
            EXPECT_EQ(f.value("name").toString().toStdString(), descr.name);
            EXPECT_EQ(f.value("default").toString().toStdString(), descr.defaultText);
            EXPECT_EQ(f.value("unit").toString().toStdString(), descr.unit);
            const bool input = descr.kind == FieldKind::Input;
            EXPECT_EQ(f.value("required").toBool(),
                      input && descr.reading != brolk::core::Reading::Optional)
                << descr.name;
            // Every input says what it is.
            if (input) {
                EXPECT_FALSE(f.value("meaning").toString().isEmpty()) << descr.name;
            }
        }
        const QJsonArray grids = o.value("grids").toArray();
        ASSERT_EQ(grids.size(), static_cast<int>(p.grids.size()));
        for (int i = 0; i < grids.size(); ++i)
            EXPECT_EQ(grids[i].toObject().value("columns").toArray().size(),
                      static_cast<int>(p.grids[static_cast<std::size_t>(i)].headers.size()));
    }
    // One field as the user reads it.
    const Result vmk = cli({"--fields", "vmk-ov"});
    EXPECT_NE(vmk.out.find("  Edit13   Q_max   m³/s      \"\"       ano                         "
                           "největší průtok řady\n"),
              std::string::npos)
        << vmk.out;
    EXPECT_NE(vmk.out.find("Edit72   m       –         \"\"       ano, jen při RadioGroup1=2"),
              std::string::npos);
    const auto item2 = vmk.out.find("\n    2  zadan jako: m=  ");
    ASSERT_NE(item2, std::string::npos) << vmk.out;
    EXPECT_EQ(vmk.out.find("(hodnota v poli Edit72)\n", item2),
              vmk.out.find('\n', item2 + 1) - std::string("(hodnota v poli Edit72)").size());
    EXPECT_EQ(cli({"--fields", "XYZ"}).code, 2);
    EXPECT_EQ(cli({"--fields", "ZMK-OV", "ZMK-OV"}).code, 2);
}

TEST_F(Cli, ReportsGoToTheReportFolder) {
    std::filesystem::create_directory("vysledky");
    auto args = vmkWorked();
    for (const char* a : {"--report-dir", "vysledky", "--json", "VMK-OV"})
        args.push_back(a);
    const Result r = cli(args);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("\"report\": \"vysledky/k_VMK_OV.txt\""), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists("vysledky/k_VMK_OV.txt"));
    EXPECT_FALSE(std::filesystem::exists("k_VMK_OV.txt"));

    args[args.size() - 3] = "chybi";
    const Result missing = cli(args);
    EXPECT_EQ(missing.code, 1);
    EXPECT_EQ(missing.err, "Soubor 'chybi/k_VMK_OV.txt' nelze vytvořit: složka neexistuje.\n");
}

// Another user's links in a folder open to everyone, under the names of the
// files a run writes: none is written through, the file they lead to stays.
TEST_F(Cli, NoFileIsWrittenThroughAnotherUsersLink) {
    namespace fs = std::filesystem;
    brolk::testing::makeSticky("shared");
    brolk::testing::writeBytes("victim.txt", "puvodni");
    brolk::testing::ForeignLinks foreign;
    for (const char* name : {"p.txt", "v.csv", "r.pdf", "k_VMK_OV.txt"})
        foreign.plant(fs::path("shared") / name, dir_ / "victim.txt");
    const std::string other = "je symbolický odkaz jiného uživatele";
    struct Case {
        std::vector<std::string> extra;
        std::string says;
    };
    const Case cases[] = {
        {{"--save", "shared/p.txt"}, "Soubor 'shared/p.txt' nelze uložit: soubor " + other},
        {{"--csv", "shared/v.csv"}, "Soubor 'shared/v.csv' nelze uložit: soubor " + other},
        {{"--pdf", "shared/r.pdf"}, "Soubor 'shared/r.pdf' nelze uložit: soubor " + other},
        {{"--report-dir", "shared"},
         "Soubor 'shared/k_VMK_OV.txt' nelze uložit: soubor výsledků je symbolický odkaz"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.extra[0]);
        auto args = vmkWorked();
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        args.push_back("VMK-OV");
        const Result r = cli(args);
        EXPECT_EQ(r.code, 1);
        EXPECT_EQ(r.err.rfind(c.says, 0), 0u) << r.err;
    }
    EXPECT_EQ(brolk::testing::readBytes("victim.txt"), "puvodni");
    // One's own link is followed for a project file, as before.
    ASSERT_EQ(::symlink((dir_ / "victim.txt").c_str(), "shared/own.txt"), 0);
    EXPECT_EQ(cli({"--save", "shared/own.txt"}).code, 0);
    EXPECT_NE(brolk::testing::readBytes("victim.txt"), "puvodni");
}

TEST_F(Cli, DesignChecksInTheJsonAndOnTheErrorOutput) {
    auto args = vmkWorked();
    args.push_back("--json");
    args.push_back("VMK-OV");
    const Result r = cli(args);
    EXPECT_EQ(r.code, 0) << r.err;
    // The key follows every key there was; each finding with its severity,
    // field or null, row or null and text.
    EXPECT_NE(r.out.find("\"report\": \"k_VMK_OV.txt\", \"checks\": [{\"severity\": "
                         "\"varování\", \"field\": \"Edit11\", \"row\": 3, \"text\": "
                         "\"Řádek 3 (Q = 10.0 m³/s): Froudovo číslo na vtoku do vývaru Fr "
                         "(q₁/√(g·h₁³), při d = 0) = 4.32"),
              std::string::npos)
        << r.out;
    // The keys after the findings: the fingerprint, the comparisons, the
    // basin alternatives, the last key.
    EXPECT_NE(r.out.find("\"}], \"fingerprint\": \""), std::string::npos) << r.out;
    // The comparisons are no findings: a key of their own after "checks".
    const auto comparisons = r.out.find(
        ", \"comparisons\": [{\"quantity\": \"délka vývaru Lv = K·(h₂ − h₁)\", \"page\": "
        "\"5.5 m\", \"classical\": \"7.3 m\", \"relation\": \"délka volného skoku podle "
        "Smetany");
    ASSERT_NE(comparisons, std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("Smetany"), r.out.find("Smetany", comparisons));
    EXPECT_NE(r.out.find("}], \"alternatives\": [{\"type\": \"page\""), std::string::npos);
    EXPECT_EQ(r.out.substr(r.out.size() - 4), "}]}\n");
    EXPECT_EQ(r.err, "");

    // A ZMK row: no field, its row.
    const Result z =
        cli({"--set", "Edit26=5", "--set", "Edit29=2", "--set", "Edit31=0.95", "--set",
             "StringGrid2:0:1=0", "--set", "StringGrid2:1:1=1.2", "--set", "StringGrid2:2:1=1.0",
             "--set", "StringGrid2:3:1=1.0", "--json", "ZMK-OV"});
    EXPECT_NE(z.out.find("{\"severity\": \"chyba\", \"field\": \"StringGrid2\", \"row\": 1, "
                         "\"text\": \"Řádek 1 (Q = 0.0 m³/s): Q ≤ 0: "),
              std::string::npos)
        << z.out;
    EXPECT_NE(z.out.find("{\"severity\": \"varování\", \"field\": null, \"row\": 1, \"text\": "
                         "\"Řádek 1 (Q = 0.0 m³/s): výpočet řádku skončil slovem „chyba“."),
              std::string::npos)
        << z.out;

    // Without --json the findings follow the run on the error output.
    args.erase(args.end() - 2);
    const Result plain = cli(args);
    EXPECT_EQ(plain.code, 0);
    EXPECT_EQ(
        plain.err.rfind("Kontrola návrhu (1):\n  varování [Edit11, řádek 3]: Řádek 3 (Q = 10.0 "
                        "m³/s): Froudovo číslo",
                        0),
        0u)
        << plain.err;
    EXPECT_NE(plain.err.find(" Co udělat: posuňte Fr mimo 2.5 až 4.5"), std::string::npos);
    EXPECT_NE(plain.err.find("\nSrovnání s klasickými vztahy:\n  [řádek 3] délka vývaru Lv = "
                             "K·(h₂ − h₁): 5.5 m, klasicky 7.3 m (−25.0 %) – délka volného skoku "
                             "podle Smetany"),
              std::string::npos)
        << plain.err;
}

TEST_F(Cli, StrictExitsThreeOnAnErrorOrWarningFinding) {
    auto run = [](std::vector<std::string> args, const std::vector<std::string>& sets,
                  const char* page, bool strict) {
        for (const std::string& s : sets)
            if (s == "--json")
                args.push_back(s);
            else
                args.insert(args.end(), {"--set", s});
        if (strict)
            args.push_back("--strict");
        args.push_back(page);
        return cli(args);
    };
    // The worked example of VMK-OV: an oscillating jump is a warning.
    EXPECT_EQ(run(vmkWorked(), {}, "VMK-OV", false).code, 0);
    EXPECT_EQ(run(vmkWorked(), {}, "VMK-OV", true).code, 3);
    // A step the page refuses with its message: exit 0, strict 3.
    EXPECT_EQ(run(vmkWorked(), {"Edit23=0"}, "VMK-OV", false).code, 0);
    const Result refused = run(vmkWorked(), {"Edit23=0", "--json"}, "VMK-OV", true);
    EXPECT_EQ(refused.code, 3);
    EXPECT_NE(refused.out.find("{\"severity\": \"chyba\", \"field\": \"Edit23\", \"row\": null, "
                               "\"text\": \"Výpočet zadání odmítl: Krok průtoků Qp musí být "
                               "kladný.\"}"),
              std::string::npos)
        << refused.out;
    // Notes alone pass: the chute example of ZMK-S+M-OV with σ = 1 (short of
    // the usual margin).
    const std::vector<std::string> chute = {
        "Edit170=5",           "Edit166=3",           "Edit169=0.3",       "StringGrid9:0:1=10",
        "StringGrid9:1:1=1.5", "StringGrid9:2:1=0.5", "StringGrid9:3:1=8", "Edit165=1"};
    const Result notes = run({}, chute, "ZMK-SM-OV", true);
    EXPECT_EQ(notes.code, 0) << notes.err;
    EXPECT_NE(notes.err.find("poznámka [Edit165]: σ = 1 leží pod obvyklou rezervou 1.05 až 1.20."),
              std::string::npos)
        << notes.err;
    // A run that ends with an error still exits 1, its fault among the
    // findings of the JSON.
    const Result fault = run(vmkWorked(), {"Edit58=0", "--json"}, "VMK-OV", true);
    EXPECT_EQ(fault.code, 1);
    EXPECT_NE(fault.out.find("{\"severity\": \"chyba\", \"field\": \"Edit58\", \"row\": null, "
                             "\"text\": \"VMK-OV, kontrahovaná hloubka, Q = 2.0 m³/s (řádek 1): "),
              std::string::npos)
        << fault.out;
    // The help names the switch and the key.
    const Result help = cli({"--help"});
    EXPECT_NE(help.out.find("--strict"), std::string::npos);
    EXPECT_NE(help.out.find("\"checks\""), std::string::npos);
}

// The fingerprint of the inputs: the first 12 hex digits of the SHA-256 of
// the file --save writes, the same with or without a page and in the plain
// listing; a changed σ or title entry gives other digits; inputs that cannot
// be saved have none.
TEST_F(Cli, FingerprintIsThatOfTheSavedFile) {
    auto args = vmkWorked();
    auto saved = args;
    for (const char* a : {"--save", "p.txt", "--json"})
        saved.push_back(a);
    const Result none = cli(saved);
    ASSERT_EQ(none.code, 0) << none.err;
    std::ifstream in("p.txt", std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::string digits = brolk::files::sha256Hex(bytes).substr(0, 12);
    EXPECT_NE(none.out.find("\"fingerprint\": \"" + digits + "\"}"), std::string::npos) << none.out;

    const Result json = cli({"--project", "p.txt", "--json", "VMK-OV"});
    EXPECT_NE(json.out.find("\"checks\": ["), std::string::npos);
    EXPECT_NE(json.out.find("], \"fingerprint\": \"" + digits + "\", \"comparisons\": ["),
              std::string::npos)
        << json.out;
    const Result plain = cli({"--project", "p.txt", "VMK-OV"});
    EXPECT_TRUE(plain.out.ends_with("Otisk zadání: " + digits + "\n")) << plain.out;

    const Result sigma = cli({"--project", "p.txt", "--set", "Edit138=1.3", "--json", "VMK-OV"});
    EXPECT_EQ(sigma.out.find(digits), std::string::npos);
    const Result info = cli({"--project", "p.txt", "--info", "revize=B", "--json"});
    EXPECT_EQ(info.out.find(digits), std::string::npos);
    const Result bad = cli({"--project", "p.txt", "--set", "Edit24=x", "--json", "VMK-OV"});
    EXPECT_NE(bad.out.find("\"fingerprint\": null, \"comparisons\": [], \"alternatives\": []}"),
              std::string::npos)
        << bad.out;
}

// --fields counts the rows of a grid as a run does, the header row included.
TEST_F(Cli, FieldsCountRowsAsARunDoes) {
    const Result fields = cli({"--fields", "ZMK-OV", "--json"});
    const Result run = cli({"--json", "ZMK-OV"});
    const QJsonObject f = QJsonDocument::fromJson(QByteArray::fromStdString(fields.out)).object();
    const QJsonObject r = QJsonDocument::fromJson(QByteArray::fromStdString(run.out)).object();
    int rows = -1;
    for (const auto& g : f.value("grids").toArray())
        if (g.toObject().value("name").toString() == "StringGrid3")
            rows = g.toObject().value("rows").toInt();
    EXPECT_EQ(rows, r.value("grid").toObject().value("rows").toInt());
    EXPECT_EQ(rows, 14);
}

namespace {

std::string fileText(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

// Every shipped example is a design inside its methods' ranges: both its
// pages pass --strict. The JSON names the classical relations apart.
TEST_F(Cli, EveryExamplePagePassesStrict) {
    const std::filesystem::path folder = BROLK_EXAMPLES_DIR;
    for (const brolk::files::ExampleProject& e : brolk::files::kExamples)
        for (brolk::pages::PageId page : brolk::files::examplePages(e)) {
            const std::string id = brolk::pages::pageControls(page).idText;
            const Result r = cli({"--project", (folder / e.file).string(), "--strict", id});
            EXPECT_EQ(r.code, 0) << e.file << " " << id << "\n" << r.err;
        }
    const Result json =
        cli({"--project", (folder / "preliv-ov.txt").string(), "--json", "--strict", "ZMK-OV"});
    EXPECT_EQ(json.code, 0) << json.err;
    const auto checks = json.out.find(", \"checks\": [");
    const auto comparisons = json.out.find(", \"comparisons\": [{\"quantity\": \"délka vývaru "
                                           "Lv = K·(h₂ − h₁)\", \"page\": \"3.7 m\", "
                                           "\"classical\": \"4.9 m\", \"relation\": \"délka "
                                           "volného skoku podle Smetany");
    ASSERT_NE(checks, std::string::npos) << json.out;
    ASSERT_NE(comparisons, std::string::npos) << json.out;
    EXPECT_LT(checks, comparisons);
    EXPECT_NE(json.out.find("\"difference_percent\": \"−25.0 %\", \"row\": 1}"), std::string::npos)
        << json.out;
}

// A "varování" the designer marked "posouzeno" in the project no longer
// fails --strict, and the listing says so with the comment.
TEST_F(Cli, MarkedWarningPassesStrict) {
    auto args = vmkWorked();
    args.insert(args.end(), {"--save", "p.txt"});
    ASSERT_EQ(cli(args).code, 0);
    const Result before = cli({"--project", "p.txt", "--strict", "--json", "VMK-OV"});
    ASSERT_EQ(before.code, 3);
    // The text of the oscillating jump, as the JSON writes it.
    const auto at = before.out.find("Řádek 3 (Q = 10.0 m³/s): Froudovo číslo");
    ASSERT_NE(at, std::string::npos) << before.out;
    const std::string text = before.out.substr(at, before.out.find('"', at) - at);
    std::string project = fileText("p.txt");
    project += "Vlastnosti projektu:\r\nposouzeno=\r\nVMK-OV " + brolk::pages::reviewKey(text) +
               " vlny tlumi rovnaniny\r\n";
    std::ofstream("p.txt", std::ios::binary) << project;
    const Result after = cli({"--project", "p.txt", "--strict", "VMK-OV"});
    EXPECT_EQ(after.code, 0) << after.err;
    EXPECT_NE(after.err.find("[posouzeno: vlny tlumi rovnaniny]"), std::string::npos) << after.err;
    EXPECT_EQ(after.err.find("už nepatří"), std::string::npos) << after.err;

    // Another φ gives the finding another value: the mark is stale. It is
    // printed beside no finding, excuses nothing, and is named, in the
    // listing and with --json alike.
    const std::string stale = "Upozornění: označení „posouzeno“ VMK-OV " +
                              brolk::pages::reviewKey(text) +
                              " („vlny tlumi rovnaniny“) už nepatří k žádnému nálezu";
    for (const bool json : {false, true}) {
        std::vector<std::string> args = {"--project", "p.txt", "--set", "Edit7=0.9", "--strict"};
        if (json)
            args.push_back("--json");
        args.push_back("VMK-OV");
        const Result changed = cli(args);
        EXPECT_EQ(changed.code, 3) << changed.err;
        EXPECT_EQ(changed.err.find("[posouzeno"), std::string::npos) << changed.err;
        EXPECT_NE(changed.err.find(stale), std::string::npos) << changed.err;
        EXPECT_NE((json ? changed.out : changed.err).find("kmitavý skok"), std::string::npos)
            << json;
    }
    // A run that ends with an error checks no results: no mark is stale.
    const Result broken = cli({"--project", "p.txt", "--set", "Edit13=x", "VMK-OV"});
    EXPECT_EQ(broken.code, 1);
    EXPECT_EQ(broken.err.find("už nepatří"), std::string::npos) << broken.err;
}

TEST_F(Cli, BasinAlternativesInTheJsonAndAfterTheFindings) {
    auto args = vmkWorked();
    args.push_back("--json");
    args.push_back("VMK-OV");
    const Result r = cli(args);
    ASSERT_EQ(r.code, 0) << r.err;
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(r.out));
    const QJsonArray alts = doc.object().value("alternatives").toArray();
    // The page's design, USBR I–IV, SAF, the sill and the combined basin.
    ASSERT_EQ(alts.size(), 8);
    QStringList types;
    int recommended = 0;
    for (const QJsonValue& v : alts) {
        const QJsonObject a = v.toObject();
        types << a.value("type").toString();
        recommended += a.value("recommended").toBool();
        // Every key, in its order.
        EXPECT_EQ(a.keys().size(), 12) << a.value("type").toString().toStdString();
        if (!a.value("applies").toBool()) {
            EXPECT_FALSE(a.value("reason").toString().isEmpty());
        }
    }
    EXPECT_EQ(types, (QStringList{"page", "usbr_i", "usbr_ii", "usbr_iii", "usbr_iv", "saf", "sill",
                                  "combined"}));
    EXPECT_EQ(recommended, 1);
    // The weir example: on the floor USBR IV needs, the smallest discharge
    // has Fr1 above 4.5, so it does not apply and says why; USBR III applies
    // with its baffles.
    const QJsonObject iv = alts.at(4).toObject();
    EXPECT_FALSE(iv.value("applies").toBool());
    EXPECT_TRUE(iv.value("reason").toString().startsWith("Fr₁ = ")) << r.out;
    EXPECT_TRUE(alts.at(3).toObject().value("elements").toObject().contains("baffle_height"));
    // The page's own design as the page wrote it.
    const QJsonObject page = alts.at(0).toObject();
    const QString dField =
        QString::fromStdString(brolk::pages::roles(brolk::pages::PageId::VmkOv).d);
    EXPECT_EQ(QString::number(page.value("d").toDouble(), 'f', 2),
              doc.object().value("fields").toObject().value(dField).toString());
    EXPECT_TRUE(page.value("applies").toBool());

    // Plain output: the table after the findings on the error output.
    args.erase(args.end() - 2);
    const Result plain = cli(args);
    const auto checks = plain.err.find("Kontrola návrhu");
    const auto table = plain.err.find("Varianty vývaru:\n");
    ASSERT_NE(table, std::string::npos) << plain.err;
    EXPECT_LT(checks, table);
    EXPECT_NE(plain.err.find("Doporučen: ", table), std::string::npos) << plain.err;
    EXPECT_NE(plain.err.find("USBR III", table), std::string::npos);
}
