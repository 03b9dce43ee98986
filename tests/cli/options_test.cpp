// The reader of brolk-cli's command line on its own: what each switch sets,
// the first fault in the words a user sees, and one meaning for a single run
// and a batch.
#include "cli/options.h"

#include <gtest/gtest.h>

using brolk::cli::Command;
using brolk::cli::Options;
using brolk::cli::parseOptions;
using brolk::cli::UsageError;

namespace {

std::string fault(const std::vector<std::string>& args, Command c = Command::Single) {
    try {
        parseOptions(args, c);
    } catch (const UsageError& e) {
        return e.what();
    }
    return "";
}

TEST(Options, EverySwitchOfARun) {
    const Options o = parseOptions(
        {"--project", "p.txt",          "--set",     "Edit13=5", "--info",          "akce=Jez",
         "--set",     "Edit17=0,03",    "--save",    "s.txt",    "--json",          "--strict",
         "--csv",     "c.csv",          "--pdf",     "r.pdf",    "--report-dir",    "out",
         "--vary",    "Edit138=±20%/5", "--table",   "t.csv",    "--table-columns", "Q,hd,h,vp",
         "--section", "r.dxf",          "--decimal", ",",        "vmk-ov"},
        Command::Single);
    EXPECT_EQ(o.project, "p.txt");
    EXPECT_EQ(o.sets, (std::vector<std::string>{"Edit13=5", "Edit17=0,03"}));
    EXPECT_EQ(o.infos, std::vector<std::string>{"akce=Jez"});
    EXPECT_EQ(o.save, "s.txt");
    EXPECT_TRUE(o.json && o.strict);
    EXPECT_EQ(o.csv, "c.csv");
    EXPECT_EQ(o.pdf, "r.pdf");
    EXPECT_EQ(o.reportDir, "out");
    EXPECT_EQ(o.vary, "Edit138=±20%/5");
    EXPECT_EQ(o.table, "t.csv");
    EXPECT_EQ(o.tableColumns, "Q,hd,h,vp");
    EXPECT_EQ(o.section, "r.dxf");
    EXPECT_EQ(o.decimal, ',');
    EXPECT_EQ(o.page, "vmk-ov");
    EXPECT_FALSE(o.help || o.version);
}

TEST(Options, HelpEndsTheReading) {
    EXPECT_TRUE(parseOptions({"--json", "--help", "--bogus"}, Command::Single).help);
    EXPECT_TRUE(parseOptions({"--version", "a", "b"}, Command::Single).version);
    EXPECT_EQ(fault({"--bogus", "--help"}), "Neznámý přepínač: --bogus");
}

TEST(Options, FaultsOfARun) {
    const struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"--csv"}, "--csv potřebuje hodnotu"},
        {{"--decimal", ";"}, "--decimal je „,“ nebo „.“: ;"},
        {{"--vary", "Edit13=1", "--vary", "Edit13=2"}, "--vary se zadává nejvýš jednou."},
        {{"--report-dir", ""}, "--report-dir potřebuje název složky"},
        {{"VMK-OV", "ZMK-OV"}, "Zadejte nejvýš jednu stránku."},
        {{"--jobs", "2"}, "Neznámý přepínač: --jobs"},
        {{std::string("--") + std::string(70, 'x')},
         "Neznámý přepínač: --" + std::string(58, 'x') + "…"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fault(c.args), c.message) << c.args.front();
}

TEST(Options, ABatchReadsTheSameSwitches) {
    const Options o = parseOptions({"--batch", "list.txt", "--set", "Edit13=5", "--json",
                                    "--strict", "--report-dir", "out", "--jobs", "12", "VMK-OV"},
                                   Command::Batch);
    EXPECT_EQ(o.batchList, "list.txt");
    EXPECT_EQ(o.sets, std::vector<std::string>{"Edit13=5"});
    EXPECT_TRUE(o.json && o.strict);
    EXPECT_EQ(o.reportDir, "out");
    EXPECT_EQ(o.jobs, 12u);
    EXPECT_EQ(o.page, "VMK-OV");
    // The folder of a batch may be left empty: the designs' folders go below
    // the current one.
    EXPECT_EQ(parseOptions({"--batch", "l", "--report-dir", ""}, Command::Batch).reportDir, "");
}

TEST(Options, FaultsOfABatch) {
    const struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"--batch", "l", "--csv", "x"}, "S --batch nelze použít --csv"},
        {{"--batch", "l", "--help"}, "S --batch nelze použít --help"},
        {{"--batch"}, "--batch potřebuje hodnotu"},
        {{"--batch", ""}, "--batch potřebuje seznam nebo složku"},
        {{"--set", "Edit13=1"}, "--batch potřebuje seznam nebo složku"},
        {{"--batch", "l", "--jobs", "0"}, "--jobs potřebuje počet od 1 do 9999: 0"},
        {{"--batch", "l", "--jobs", "10000"}, "--jobs potřebuje počet od 1 do 9999: 10000"},
        {{"--batch", "l", "--jobs", "x1"}, "--jobs potřebuje počet od 1 do 9999: x1"},
        {{"--batch", "l", "VMK-OV", "ZMK-OV"}, "Zadejte nejvýš jednu stránku."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fault(c.args, Command::Batch), c.message) << c.args.back();
}

} // namespace
