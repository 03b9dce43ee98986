// Every page on its complete worked example, with every numeric input (the
// input fields, and the cells of the first, a middle and the last row of an
// input table) set in turn, alone and two at once, to the values that break
// careless arithmetic or reading. Every run ends in time with exit 0 or 1
// and valid JSON, and its outcome is one a user can act on:
// - exit 0: the page computed (design fields, a message, or result rows;
//   on a ZMK page a result for every row whose cells are all filled);
// - exit 1: an error that names the changed control, or the arithmetic fault
//   or refusal that ended the run;
// - the inputs stay as given, no output reads "nan" or "inf", and the
//   report file is either the run's own or the one that was there before.

#include "cli/cli.h"
#include "pages/controls.h"
#include "pages/engine.h"
#include "pages/registry.h"

#include "tests/run_outcome.h"
#include "tests/temp_dir.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <sstream>

#include <ctime>

namespace fs = std::filesystem;
using namespace brolk::pages;
using brolk::testing::Control;
using brolk::testing::readBytes;

namespace {

// The worked examples are reference cases of the pages, one per page.
const fs::path kWorked = BROLK_WORKED_EXAMPLES;

std::vector<std::string> argsOf(const std::string& page) {
    std::istringstream in(readBytes(kWorked / page / "args.txt"));
    std::vector<std::string> args;
    for (std::string line; std::getline(in, line);)
        args.push_back(line);
    return args;
}

const std::vector<std::string>& hostileValues() {
    static const std::vector<std::string> values = {
        "0",    "-0",  "-1",  "1e-308", "1e308", "4.9e-324", std::string(100000, '9'), "nan", "inf",
        "-inf", "1,5", " 2 ", "1 5",    "",      " "};
    return values;
}

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

std::string text(const QJsonValue& v) {
    return v.toString().toStdString();
}

// An optimised build runs the whole table; unoptimised or instrumented code
// (ten times slower and more) runs every input with three of the values and
// every value with several inputs.
#if defined(NDEBUG) && !defined(__SANITIZE_ADDRESS__)
constexpr bool kWholeTable = true;
constexpr auto kRunLimit = std::chrono::seconds(5);
#else
constexpr bool kWholeTable = false;
constexpr auto kRunLimit = std::chrono::seconds(30);
#endif

// Processor time of this process: a loaded machine does not make a run slow.
std::chrono::nanoseconds cpuTime() {
    timespec t{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec);
}

// The cells of a grid object of the JSON, row by row.
std::vector<std::vector<std::string>> cellsOf(const QJsonValue& grid) {
    std::vector<std::vector<std::string>> rows;
    for (const QJsonValue& row : grid.toObject().value("cells").toArray()) {
        rows.emplace_back();
        for (const QJsonValue& cell : row.toArray())
            rows.back().push_back(text(cell));
    }
    return rows;
}

bool filled(const std::vector<std::string>& row) {
    return std::none_of(row.begin(), row.end(), [](const std::string& c) { return c.empty(); });
}

// Whether a run that completed shows what the page computes.
bool computed(const PageControls& page, const QJsonObject& json) {
    const QJsonObject fields = json.value("fields").toObject();
    const auto result = cellsOf(json.value("grid"));
    if (inputGrid(page)) {
        // Every row whose cells are all filled has its result.
        const auto input = cellsOf(json.value("input_grid"));
        for (std::size_t r = 1; r < input.size(); ++r)
            if (filled(input[r]) &&
                (r >= result.size() || result[r].empty() || result[r][0].empty()))
                return false;
        return true;
    }
    if (!text(fields.value(QString::fromStdString(page.messageField))).empty())
        return true; // the page says why it stopped
    bool design = true;
    for (const FieldControl& f : page.fields)
        if (f.kind == FieldKind::Output &&
            text(fields.value(QString::fromStdString(f.name))).empty())
            design = false;
    if (design)
        return true;
    // No design row, but the discharge series with its values.
    return result.size() > 1 && !result[1][0].empty() && !result[1][1].empty();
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

struct Ran {
    int code = -1;
    QJsonObject json;
    std::string err;
};

TEST_P(RobustnessTable, HostileInputsEndWithResultsOrANamedFault) {
    const PageControls& page = pageControls(GetParam());
    if (!pageCalculates(page.id))
        GTEST_SKIP() << page.idText << " does not calculate yet";
    fs::copy_file(kWorked / page.idText / "project.txt", dir_ / "project.txt");
    const std::vector<std::string> base = argsOf(page.idText);
    ASSERT_GE(base.size(), 2u);
    ASSERT_EQ(base.back(), page.idText);
    ASSERT_NE(std::find(base.begin(), base.end(), "--json"), base.end());

    auto run = [&](const std::vector<std::string>& args, const std::string& what) {
        std::ostringstream out, err;
        const auto start = cpuTime();
        Ran r;
        r.code = brolk::cli::runCli(args, out, err, '.');
        EXPECT_LT(cpuTime() - start, kRunLimit) << what;
        r.err = err.str();
        QJsonParseError parsed{};
        const QJsonDocument doc =
            QJsonDocument::fromJson(QByteArray::fromStdString(out.str()), &parsed);
        EXPECT_EQ(parsed.error, QJsonParseError::NoError)
            << what << ": " << out.str().substr(0, 200);
        EXPECT_TRUE(doc.isObject()) << what;
        r.json = doc.object();
        EXPECT_EQ(text(r.json.value("page")), page.idText) << what;
        return r;
    };

    // The worked example itself computes the page (and writes its report).
    const Ran worked = run(base, "the worked example");
    ASSERT_EQ(worked.code, 0) << worked.err;
    ASSERT_TRUE(computed(page, worked.json)) << "the worked example computes nothing";
    const std::string reportBefore = page.reportFile.empty() ? "" : readBytes(page.reportFile);
    if (!page.reportFile.empty()) {
        ASSERT_FALSE(reportBefore.empty()) << "the worked example writes its report";
    }
    const QJsonObject inputsBefore = worked.json.value("fields").toObject();
    const auto gridBefore = cellsOf(worked.json.value("input_grid"));

    // The inputs: every input field, and the cells of the first, a middle
    // and the last row of the input table.
    std::vector<std::string> inputs;
    for (const FieldControl& f : page.fields)
        if (f.kind == FieldKind::Input)
            inputs.push_back(f.name);
    if (const GridControl* in = inputGrid(page)) {
        const int last = static_cast<int>(gridBefore.size()) - 1;
        ASSERT_GE(last, 3);
        for (int row : {1, (last + 1) / 2, last})
            for (std::size_t c = 0; c < in->headers.size(); ++c)
                inputs.push_back(in->name + ":" + std::to_string(c) + ":" + std::to_string(row));
    }

    // One input at a time and two at once; a row-count field goes last, so
    // that the cells are set in the table as it was.
    using Change = std::vector<std::pair<std::string, std::string>>;
    std::vector<Change> table;
    const auto& values = hostileValues();
    const std::size_t n = inputs.size();
    const std::size_t m = values.size();
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < m; ++j) {
            if (!kWholeTable && (j + m - i % m) % m >= 3)
                continue;
            table.push_back({{inputs[i], values[j]}});
            table.push_back({{inputs[i], values[j]}, {inputs[(i + 7) % n], values[(j + 4) % m]}});
        }
    for (Change& change : table)
        std::stable_partition(change.begin(), change.end(),
                              [&](const auto& c) { return c.first != page.rowCountField; });

    for (const Change& change : table) {
        std::string what;
        std::vector<std::string> args = base;
        std::vector<Control> changed;
        for (const auto& [name, value] : change) {
            args.insert(args.end() - 1, {"--set", name + "=" + value});
            what += name + "=" + value.substr(0, 12) + " ";
            changed.push_back(brolk::testing::controlNamed(name));
        }
        SCOPED_TRACE(what);
        if (!page.reportFile.empty())
            brolk::testing::writeBytes(page.reportFile, reportBefore);
        const Ran r = run(args, what);
        ASSERT_TRUE(r.code == 0 || r.code == 1) << "exit " << r.code << "\n" << r.err;
        const std::string error = text(r.json.value("error"));

        // The outcome.
        if (r.code == 1) {
            EXPECT_TRUE(brolk::testing::namesAControl(error, changed) ||
                        brolk::testing::namesAFault(error))
                << "the error names neither the input nor a fault: " << error;
        } else {
            EXPECT_TRUE(error.empty()) << error;
            EXPECT_TRUE(computed(page, r.json)) << "the page computed nothing";
        }

        // The inputs stay as given. (A weir page empties its contraction
        // counts and coefficients when the weir has no side contraction.)
        const QJsonObject fields = r.json.value("fields").toObject();
        std::map<std::string, std::string> given;
        for (const auto& [name, value] : change)
            given[name] = value;
        const Roles& roles = brolk::pages::roles(page.id);
        for (const FieldControl& f : page.fields) {
            if (f.kind != FieldKind::Input || f.name == page.rowCountField)
                continue;
            const auto it = given.find(f.name);
            const std::string expected =
                it != given.end() ? it->second
                                  : text(inputsBefore.value(QString::fromStdString(f.name)));
            const std::string now = text(fields.value(QString::fromStdString(f.name)));
            EXPECT_TRUE(now == expected ||
                        (brolk::testing::isContractionField(roles, f.name) && now.empty()))
                << f.name << " = '" << now << "', given '" << expected << "'";
        }
        if (!given.count(page.rowCountField) && inputGrid(page)) {
            auto expected = gridBefore;
            for (const auto& [name, value] : change)
                if (const Control c = brolk::testing::controlNamed(name); c.row >= 0)
                    expected[static_cast<std::size_t>(c.row)][static_cast<std::size_t>(c.col)] =
                        value;
            EXPECT_EQ(cellsOf(r.json.value("input_grid")), expected);
        }

        // No output reads "nan" or "inf"; the report is the run's or the old one.
        std::string outputs;
        for (const FieldControl& f : page.fields)
            if (f.kind == FieldKind::Output || f.kind == FieldKind::Message)
                outputs += text(fields.value(QString::fromStdString(f.name))) + "\n";
        for (const auto& row : cellsOf(r.json.value("grid")))
            for (const std::string& cell : row)
                outputs += cell + "\n";
        if (!page.reportFile.empty()) {
            const std::string report = readBytes(page.reportFile);
            if (r.json.value("report").isNull())
                EXPECT_EQ(report, reportBefore) << "the report changed without a run writing it";
            else
                EXPECT_EQ(report.rfind("Q hd hp0 h1 h2 d\r\n", 0), 0u) << report.substr(0, 100);
            outputs += report;
        }
        outputs = lower(outputs);
        EXPECT_EQ(outputs.find("nan"), std::string::npos);
        EXPECT_EQ(outputs.find("inf"), std::string::npos);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryPage, RobustnessTable, ::testing::ValuesIn(kAllPages),
                         brolk::testing::pageTestName);

} // namespace
