// The JSON brolk-cli prints, byte for byte, against files kept from the
// program before its JSON was built with a library: every example project on
// every page, the --fields listings, --vary variants, a batch's JSON Lines and
// the errors a run can end with. Scripts read these bytes; a change of key
// order, number text or escaping shows here.
//
// BROLK_WRITE_JSON_BYTES=1 writes the files anew instead of comparing.

#include "cli/cli.h"

#include "tests/temp_dir.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>

using brolk::cli::runCli;
using brolk::testing::readBytes;
using brolk::testing::TempDir;
using brolk::testing::writeBytes;
namespace fs = std::filesystem;

namespace {

const std::string examples = BROLK_EXAMPLES_DIR;
const fs::path kept = BROLK_JSON_BYTES_DIR;

struct Case {
    std::string name;              // the file of its bytes: NAME.out
    std::vector<std::string> args; // "@" stands for the test's folder
    char separator = ',';
};

// Every place of the test's folder and of the examples as a fixed word, so
// that the bytes do not depend on where the test runs.
std::string portable(std::string text, const std::string& dir) {
    for (const auto& [from, to] :
         {std::pair<std::string, std::string>{dir, "@"}, {examples, "EXAMPLES"}}) {
        for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos;)
            text.replace(at, from.size(), to), at += to.size();
    }
    return text;
}

std::vector<Case> cases() {
    std::vector<Case> v;
    const char* files[] = {"preliv-ov", "preliv-dv", "skluz-ov", "skluz-dv"};
    const char* pages[] = {"VMK-OV", "VMK-DV", "VMK-SM-OV", "VMK-SM-DV",
                           "ZMK-OV", "ZMK-DV", "ZMK-SM-OV", "ZMK-SM-DV"};
    for (const char* f : files)
        for (const char* p : pages)
            v.push_back(
                {std::string(f) + "_" + p,
                 {"--project", examples + "/" + f + ".txt", "--json", "--report-dir", "@", p}});
    for (const char* p : pages)
        v.push_back({std::string("fields_") + p, {"--fields", p, "--json"}});
    const std::string ov = examples + "/preliv-ov.txt";
    v.push_back({"no_page", {"--project", ov, "--json"}});
    v.push_back({"no_page_defaults", {"--json"}});
    v.push_back({"vary_list",
                 {"--project", ov, "--vary", "Edit17=0.025,0.03,0.035", "--json", "--report-dir",
                  "@", "VMK-OV"}});
    v.push_back(
        {"vary_range",
         {"--project", ov, "--vary", "Edit138=±20%/5", "--json", "--report-dir", "@", "VMK-OV"}});
    v.push_back({"vary_chute",
                 {"--project", examples + "/skluz-ov.txt", "--vary", "Edit90=6,8,-1", "--json",
                  "--report-dir", "@", "VMK-SM-OV"},
                 '.'});
    v.push_back(
        {"vary_point",
         {"--project", ov, "--vary", "Edit17=0.025,0.03", "--json", "--report-dir", "@", "VMK-OV"},
         '.'});
    // Errors: a number the page refuses, a missing project, texts with every
    // kind of byte that JSON must escape, bytes that are not UTF-8.
    v.push_back({"error_field", {"--set", "Edit13=abc", "--json", "VMK-OV"}});
    v.push_back({"error_zero", {"--project", ov, "--set", "Edit13=0", "--json", "VMK-OV"}});
    v.push_back({"error_project", {"--project", "@/missing.txt", "--json", "VMK-OV"}});
    v.push_back({"error_table", {"--table", "@/missing.csv", "--json", "ZMK-OV"}});
    v.push_back({"escapes",
                 {"--set", "Edit13=a\"b\\c/d\te\rf\ng\x01h\x1fi\x7fj\u00e9\u2013", "--info",
                  "akce=Jez \"U mlýna\"", "--json", "--report-dir", "@", "VMK-OV"}});
    v.push_back({"escapes_short", {"--set", "Edit13=\b\f\x1b\x7f", "--json", "VMK-OV"}});
    v.push_back({"not_utf8", {"--set", "Edit13=\xe8\xed\xff\xc3", "--json", "VMK-OV"}});
    v.push_back({"zmk_grid",
                 {"--set", "Edit24=2", "--set", "StringGrid2:0:1=12,5", "--set",
                  "StringGrid2:0:2=x", "--json", "ZMK-OV"}});
    return v;
}

struct Output {
    int code;
    std::string out;
};

Output run(const std::vector<std::string>& args, char separator, const std::string& dir) {
    std::vector<std::string> a;
    for (std::string s : args) {
        if (!s.empty() && s[0] == '@')
            s = dir + s.substr(1);
        a.push_back(s);
    }
    std::ostringstream out, err;
    const int code = runCli(a, out, err, separator);
    return {code, portable(out.str(), dir)};
}

void compare(const std::string& name, const Output& o) {
    const std::string bytes = "exit " + std::to_string(o.code) + "\n" + o.out;
    const fs::path file = kept / (name + ".out");
    if (std::getenv("BROLK_WRITE_JSON_BYTES")) {
        writeBytes(file, bytes);
        return;
    }
    ASSERT_TRUE(fs::exists(file)) << file;
    EXPECT_EQ(readBytes(file), bytes) << name;
}

TEST(JsonBytes, RunsAsBefore) {
    for (const Case& c : cases()) {
        TempDir dir("brolk-json");
        compare(c.name, run(c.args, c.separator, dir.path().string()));
    }
}

TEST(JsonBytes, BatchLinesAsBefore) {
    TempDir dir("brolk-json");
    const std::string d = dir.path().string();
    writeBytes(dir.path() / "list.txt",
               "# designs\n" + examples + "/preliv-ov.txt VMK-OV --set Edit13=30\n" + examples +
                   "/preliv-dv.txt VMK-DV\n" + examples +
                   "/skluz-ov.txt ZMK-SM-OV --set Edit13=1\n" + examples +
                   "/skluz-dv.txt\n"
                   "\"" +
                   examples + "/preliv-ov.txt VMK-OV --bogus\n" + examples +
                   "/preliv-ov.txt VMK-OV --csv x\n" + d + "/missing.txt VMK-OV\n" + examples +
                   "/preliv-ov.txt NIC\n" + examples +
                   "/preliv-ov.txt VMK-OV --set Edit13=a\"\\b\n");
    compare("batch",
            run({"--batch", "@/list.txt", "--report-dir", "@/out", "--jobs", "2"}, ',', d));
    compare(
        "batch_page",
        run({"--batch", "@/list.txt", "--report-dir", "@/out2", "--strict", "VMK-SM-DV"}, '.', d));
}

} // namespace
