// Every page on its complete worked example, every numeric input set in turn
// to the values that break careless arithmetic: the run ends in time, ends
// with exit 0 or 1, and nothing it prints or writes reads "nan" or "inf".

#include "cli/cli.h"
#include "pages/controls.h"
#include "pages/registry.h"
#include "pages/engine.h"

#include "tests/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>

#include <ctime>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace brolk::pages;

namespace {

// The worked examples are reference cases of the pages, one per page.
const fs::path kWorked = BROLK_WORKED_EXAMPLES;

std::string readText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> argsOf(const std::string& page) {
    std::istringstream in(readText(kWorked / page / "args.txt"));
    std::vector<std::string> args;
    for (std::string line; std::getline(in, line);)
        args.push_back(line);
    return args;
}

// The inputs a user types numbers into: the page's input fields and the
// cells of the first row of its input grid.
std::vector<std::string> numericInputs(const PageSpec& page) {
    std::vector<std::string> names;
    for (const FieldSpec& f : page.fields)
        if (f.kind == FieldKind::Input)
            names.push_back(f.name);
    if (const GridSpec* in = inputGrid(page))
        for (std::size_t c = 0; c < in->headers.size(); ++c)
            names.push_back(in->name + ":" + std::to_string(c) + ":1");
    return names;
}

const std::vector<std::string>& hostileValues() {
    static const std::vector<std::string> values = {
        "0", "-0", "-1", "1e-308", "1e308", "4.9e-324", std::string(100000, '9')};
    return values;
}

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// An optimised build runs the whole table; unoptimised or instrumented code
// (ten times slower and more) runs a sample of it within a budget per page.
#if defined(NDEBUG) && !defined(__SANITIZE_ADDRESS__)
constexpr bool kWholeTable = true;
constexpr auto kRunLimit = std::chrono::seconds(5);
#else
constexpr bool kWholeTable = false;
constexpr auto kRunLimit = std::chrono::seconds(30);
#endif
constexpr auto kSampleBudget = std::chrono::seconds(4);

// Processor time of this process: a loaded machine does not make a run slow.
std::chrono::nanoseconds cpuTime() {
    timespec t{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec);
}

class RobustnessTable : public ::testing::TestWithParam<PageId> {
  protected:
    void SetUp() override {
        old_ = fs::current_path();
        fs::current_path(dir_);
    }
    void TearDown() override { fs::current_path(old_); }
    brolk::testing::TempDir temp_{"brolk-table"};
    const fs::path& dir_ = temp_.path();
    fs::path old_;
};

TEST_P(RobustnessTable, HostileNumbersEndInTimeWithoutNanOrInf) {
    const PageSpec& page = pageSpec(GetParam());
    if (!pageCalculates(page.id))
        GTEST_SKIP() << page.idText << " does not calculate yet";
    fs::copy_file(kWorked / page.idText / "project.txt", dir_ / "project.txt");
    const std::vector<std::string> base = argsOf(page.idText);
    ASSERT_GE(base.size(), 2u);
    ASSERT_EQ(base.back(), page.idText);

    auto check = [&](const std::vector<std::string>& args, const std::string& what) {
        std::ostringstream out, err;
        fs::remove(page.reportFile.empty() ? "-" : page.reportFile);
        const auto start = cpuTime();
        const int code = brolk::cli::runCli(args, out, err, '.');
        const auto used = cpuTime() - start;
        EXPECT_LT(used, kRunLimit) << what;
        EXPECT_TRUE(code == 0 || code == 1) << what << ": exit " << code << "\n" << err.str();
        std::string texts = lower(out.str() + err.str());
        if (!page.reportFile.empty() && fs::exists(page.reportFile))
            texts += lower(readText(page.reportFile));
        EXPECT_EQ(texts.find("nan"), std::string::npos) << what;
        EXPECT_EQ(texts.find("inf"), std::string::npos) << what;
        return code;
    };
    ASSERT_EQ(check(base, "the worked example"), 0);

    std::vector<std::pair<std::string, std::string>> table;
    for (const std::string& name : numericInputs(page))
        for (const std::string& value : hostileValues())
            table.emplace_back(name, value);
    if (!kWholeTable) // a fixed random order, as far as the budget goes
        std::shuffle(table.begin(), table.end(), std::mt19937(20261216));
    const auto start = cpuTime();
    for (const auto& [name, value] : table) {
        if (!kWholeTable && cpuTime() - start > kSampleBudget)
            break;
        std::vector<std::string> args = base;
        args.insert(args.end() - 1, {"--set", name + "=" + value});
        check(args, name + "=" + value.substr(0, 12));
    }
}

INSTANTIATE_TEST_SUITE_P(EveryPage, RobustnessTable, ::testing::ValuesIn(kAllPages),
                         [](const ::testing::TestParamInfo<PageId>& info) {
                             std::string name = pageSpec(info.param).idText;
                             name.erase(std::remove(name.begin(), name.end(), '-'), name.end());
                             return name;
                         });

} // namespace
