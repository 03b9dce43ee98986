#include "cli/batch.h"
#include "cli/cli.h"
#include "pages/controls.h"

#include "tests/temp_dir.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>

using brolk::cli::BatchLine;
using brolk::cli::parseBatchLine;
using brolk::cli::runCli;
using brolk::pages::PageId;
using brolk::testing::readBytes;
using brolk::testing::TempDir;
using brolk::testing::writeBytes;
namespace fs = std::filesystem;

namespace {

struct Result {
    int code;
    std::string out;
    std::string err;
};

Result cli(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    const int code = runCli(args, out, err, '.');
    return {code, out.str(), err.str()};
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> v;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);)
        v.push_back(l);
    return v;
}

QJsonObject object(const std::string& line) {
    return QJsonDocument::fromJson(QByteArray::fromStdString(line)).object();
}

const std::string examples = BROLK_EXAMPLES_DIR;

// The example project of each VMK page and the names of its Q_max, σ and n_d.
struct VmkExample {
    const char* file;
    const char* page;
    PageId id; // whose Q_max, sigma and n_d the batch varies
};
constexpr VmkExample kVmk[] = {
    {"preliv-dv.txt", "VMK-DV", PageId::VmkDv},
    {"preliv-ov.txt", "VMK-OV", PageId::VmkOv},
    {"skluz-dv.txt", "VMK-S+M-DV", PageId::VmkSmDv},
    {"skluz-ov.txt", "VMK-S+M-OV", PageId::VmkSmOv},
};

} // namespace

TEST(BatchLine, WordsQuotesAndComments) {
    BatchLine d;
    EXPECT_FALSE(parseBatchLine("", d));
    EXPECT_FALSE(parseBatchLine("   # only a comment", d));
    ASSERT_TRUE(parseBatchLine("\"a b/c d.txt\"  VMK-DV --set \"Edit9=1 2\" --set Edit3=4 # x", d));
    EXPECT_EQ(d.project, "a b/c d.txt");
    EXPECT_EQ(d.page, "VMK-DV");
    EXPECT_EQ(d.sets, (std::vector<std::string>{"Edit9=1 2", "Edit3=4"}));
    EXPECT_EQ(d.error, "");
    ASSERT_TRUE(parseBatchLine("p.txt --set Edit9=\"#1\"", d)); // '#' in quotes is text
    EXPECT_EQ(d.sets, (std::vector<std::string>{"Edit9=#1"}));
    for (const char* bad :
         {"\"p.txt VMK-DV", "p.txt VMK-DV ZMK-DV", "p.txt --set", "p.txt --json VMK-DV"}) {
        ASSERT_TRUE(parseBatchLine(bad, d)) << bad;
        EXPECT_NE(d.error, "") << bad;
    }
}

// Every design of a batch gives what its run alone gives, byte for byte, and
// its report lands in a folder of its own.
TEST(Batch, SameResultsAsSingleRunsWithAFolderPerDesign) {
    TempDir dir("brolk-batch");
    std::string list = "# Q_max, sigma and n_d varied on the four examples\n";
    std::vector<std::vector<std::string>> sets;
    for (const VmkExample& e : kVmk)
        for (const char* q : {"4", "7.5", "10", "15", "25"})
            for (const char* sigma : {"1.0", "1.05", "1.1", "1.2"})
                for (const char* nd : {"0.025", "0.03", "0.04", "0.06"}) {
                    const brolk::pages::Roles& f = brolk::pages::roles(e.id);
                    const std::vector<std::string> s = {f.qmax + "=" + q, f.sigma + "=" + sigma,
                                                        f.nd + "=" + nd};
                    list += "\"" + examples + "/" + e.file + "\" " + e.page;
                    for (const std::string& x : s)
                        list += " --set " + x;
                    list += "\n";
                    sets.push_back(s);
                }
    writeBytes(dir.path() / "list.txt", list);
    const fs::path batchDir = dir.path() / "batch";
    const Result b = cli({"--batch", (dir.path() / "list.txt").string(), "--jobs", "3",
                          "--report-dir", batchDir.string()});
    const std::vector<std::string> out = lines(b.out);
    ASSERT_EQ(out.size(), sets.size()) << b.err;

    const fs::path singleDir = dir.path() / "single";
    int errors = 0;
    int reported = 0; // a refused series completes without a report
    for (std::size_t i = 0; i < out.size(); ++i) {
        const VmkExample& e = kVmk[i / 80];
        const std::string name = std::to_string(i + 2) + "-" + fs::path(e.file).stem().string();
        const std::string prefix =
            "{\"project\": \"" + examples + "/" + e.file + "\", \"design\": \"" + name + "\", ";
        ASSERT_EQ(out[i].substr(0, prefix.size()), prefix);
        // The same run alone, its report into a folder of the same name.
        const fs::path reports = singleDir / name;
        fs::create_directories(reports);
        std::vector<std::string> args = {"--project", examples + "/" + e.file};
        for (const std::string& s : sets[i])
            args.insert(args.end(), {"--set", s});
        args.insert(args.end(), {"--json", "--report-dir", reports.string(), e.page});
        const Result s = cli(args);
        std::string alone = s.out;
        alone.pop_back();
        std::string batched = "{" + out[i].substr(prefix.size());
        // The report paths differ in their parent folder only.
        const std::string from = batchDir.string() + "/", to = singleDir.string() + "/";
        if (const auto at = batched.find(from); at != std::string::npos)
            batched.replace(at, from.size(), to);
        EXPECT_EQ(batched, alone) << i;
        errors += !object(out[i])["error"].isNull();
        reported += !object(out[i])["report"].isNull();
        for (const auto& f : fs::directory_iterator(reports))
            EXPECT_EQ(readBytes(batchDir / name / f.path().filename()), readBytes(f.path())) << i;
    }
    // Every VMK design that wrote a report wrote it into its own folder.
    EXPECT_EQ(b.code, errors ? 1 : 0);
    EXPECT_GT(reported, static_cast<int>(out.size()) / 2);
    EXPECT_EQ(static_cast<long>(std::distance(fs::directory_iterator(batchDir), {})), reported);
}

TEST(Batch, BadDesignsGiveTheirOwnErrorAndTheBatchGoesOn) {
    TempDir dir("brolk-batch");
    writeBytes(dir.path() / "garbage.txt", "not a project\r\n");
    const std::string dv = examples + "/preliv-dv.txt";
    writeBytes(dir.path() / "list.txt",
               dv + " VMK-DV\n" +                                        // good
                   (dir.path() / "missing.txt").string() + " VMK-DV\n" + // no such file
                   (dir.path() / "garbage.txt").string() + " VMK-DV\n" + // not a project
                   dv + " VMK-DV --set Edit999=1\n" +                    // unknown field
                   dv + " NO-PAGE\n" +                                   // unknown page
                   dv + "\n" +                                           // no page at all
                   "\"" + dv + " VMK-DV\n" +                             // unclosed quote
                   dv + " VMK-DV --set Edit34=12\n");                    // good again
    const Result b = cli({"--batch", (dir.path() / "list.txt").string(), "--report-dir",
                          (dir.path() / "out").string()});
    EXPECT_EQ(b.code, 1);
    const std::vector<std::string> out = lines(b.out);
    ASSERT_EQ(out.size(), 8u) << b.out;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const QJsonObject o = object(out[i]);
        ASSERT_FALSE(o.isEmpty()) << out[i];
        const bool good = i == 0 || i == 7;
        EXPECT_EQ(o["error"].isNull(), good) << out[i];
        EXPECT_EQ(o["design"].toString().toStdString().substr(0, 2), std::to_string(i + 1) + "-");
        for (const char* key : {"project", "page", "fields", "grid", "report", "checks"})
            EXPECT_TRUE(o.contains(key)) << key << " " << out[i];
    }
    EXPECT_NE(out[3].find("Edit999"), std::string::npos);
    EXPECT_TRUE(fs::exists(dir.path() / "out" / "1-preliv-dv" / "k_VMK_DV.txt"));
    EXPECT_TRUE(fs::exists(dir.path() / "out" / "8-preliv-dv" / "k_VMK_DV.txt"));
    EXPECT_FALSE(fs::exists(dir.path() / "out" / "2-missing")); // no report, no folder

    // A list that cannot be read is a usage error of the batch.
    EXPECT_EQ(cli({"--batch", (dir.path() / "none.txt").string()}).code, 2);
    EXPECT_EQ(cli({"--batch", (dir.path() / "list.txt").string(), "--jobs", "0"}).code, 2);
}

TEST(Batch, AFolderOfProjectsRunsOnTheGivenPage) {
    TempDir dir("brolk-batch");
    const fs::path projects = dir.path() / "projekty";
    fs::create_directories(projects);
    fs::copy_file(examples + "/preliv-dv.txt", projects / "b.txt");
    fs::copy_file(examples + "/preliv-dv.txt", projects / "a.txt");
    fs::copy_file(examples + "/preliv-dv.txt", projects / "a.prj");
    const Result b = cli({"--batch", projects.string(), "--set", "Edit34=12", "--report-dir",
                          (dir.path() / "out").string(), "VMK-DV"});
    EXPECT_EQ(b.code, 0) << b.out << b.err;
    const std::vector<std::string> out = lines(b.out);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(object(out[0])["design"].toString(), "a");
    EXPECT_EQ(object(out[1])["design"].toString(), "a-2"); // a.txt, apart from a.prj
    EXPECT_EQ(object(out[2])["design"].toString(), "b");
    EXPECT_EQ(object(out[0])["fields"].toObject()["Edit34"].toString(), "12");
    EXPECT_TRUE(fs::exists(dir.path() / "out" / "b" / "k_VMK_DV.txt"));
}

// A long table in a batch computes its chunks on the cores the side-by-side
// designs leave it, with the same rows as a run alone.
TEST(Batch, LongTablesGiveTheRowsOfARunAlone) {
    TempDir dir("brolk-batch");
    const std::string project = (dir.path() / "zmk.txt").string();
    std::vector<std::string> args = {"--set", "Edit24=700", "--set", "Edit26=5",
                                     "--set", "Edit29=2",   "--set", "Edit31=0.95"};
    for (int r = 1; r <= 700; ++r) {
        const std::string q = std::to_string(2 + r % 37),
                          hd = std::to_string(0.8 + 0.01 * (r % 53));
        for (const std::string& cell :
             {"0:" + std::to_string(r) + "=" + q, "1:" + std::to_string(r) + "=" + hd,
              "2:" + std::to_string(r) + "=1.0", "3:" + std::to_string(r) + "=1.0"})
            args.insert(args.end(), {"--set", "StringGrid2:" + cell});
    }
    args.insert(args.end(), {"--save", project});
    ASSERT_EQ(cli(args).code, 0);
    writeBytes(dir.path() / "list.txt",
               project + " ZMK-OV\n" + project + " ZMK-OV --set Edit163=1.2\n");
    const Result b = cli({"--batch", (dir.path() / "list.txt").string(), "--jobs", "2",
                          "--report-dir", (dir.path() / "out").string()});
    ASSERT_EQ(b.code, 0) << b.err;
    const std::vector<std::string> out = lines(b.out);
    ASSERT_EQ(out.size(), 2u);
    const char* sigmas[] = {"Edit163=1.05", "Edit163=1.2"};
    for (std::size_t i = 0; i < 2; ++i) {
        const Result s = cli({"--project", project, "--set", sigmas[i], "--json", "ZMK-OV"});
        const std::string prefix = "{\"project\": \"" + project + "\", \"design\": \"" +
                                   std::to_string(i + 1) + "-zmk\", ";
        ASSERT_EQ(out[i].substr(0, prefix.size()), prefix);
        EXPECT_EQ("{" + out[i].substr(prefix.size()) + "\n", s.out) << sigmas[i];
        EXPECT_NE(s.out.find("\"rows\": 701"), std::string::npos);
    }
}
