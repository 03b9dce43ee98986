#include "cli/options.h"

#include "cli/messages.h"
#include "files/cp1250.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace brolk::cli {

namespace {

bool takenByBatch(std::string_view a) {
    constexpr std::array<std::string_view, 6> kBatch = {"--batch",  "--report-dir", "--set",
                                                        "--strict", "--json",       "--jobs"};
    return std::find(kBatch.begin(), kBatch.end(), a) != kBatch.end();
}

// "1" to "9999".
unsigned jobsCount(const std::string& v) {
    if (v.empty() || v.size() > 4 ||
        !std::all_of(v.begin(), v.end(), [](char c) { return c >= '0' && c <= '9'; }) ||
        std::stoi(v) < 1)
        throw UsageError(usageMessage(Usage::JobsCount, v));
    return static_cast<unsigned>(std::stoi(v));
}

} // namespace

std::string shown(std::string_view text) {
    std::string s = files::asValidUtf8(text.substr(0, 64));
    if (text.size() > 64)
        s = files::asValidUtf8(text.substr(0, 60)) + "…";
    return s;
}

Options parseOptions(const std::vector<std::string>& args, Command command) {
    const bool batch = command == Command::Batch;
    Options o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= args.size())
                throw UsageError(usageMessage(Usage::NeedsValue, a));
            return args[++i];
        };
        if (batch && !a.empty() && a[0] == '-' && !takenByBatch(a))
            throw UsageError(usageMessage(Usage::NotInBatch, a));
        if (a == "--project")
            o.project = value();
        else if (a == "--set")
            o.sets.push_back(value());
        else if (a == "--info")
            o.infos.push_back(value());
        else if (a == "--save")
            o.save = value();
        else if (a == "--json")
            o.json = true;
        else if (a == "--strict")
            o.strict = true;
        else if (a == "--table")
            o.table = value();
        else if (a == "--section")
            o.section = value();
        else if (a == "--table-columns")
            o.tableColumns = value();
        else if (a == "--decimal") {
            const std::string mark = value();
            if (mark != "," && mark != ".")
                throw UsageError(usageMessage(Usage::DecimalMark, shown(mark)));
            o.decimal = mark[0];
        } else if (a == "--vary") {
            if (o.vary)
                throw UsageError(usageMessage(Usage::VaryTwice));
            o.vary = value();
        } else if (a == "--csv")
            o.csv = value();
        else if (a == "--pdf")
            o.pdf = value();
        else if (a == "--report-dir") {
            o.reportDir = value();
            // A batch without the folder writes below the current one.
            if (o.reportDir.empty() && !batch)
                throw UsageError(usageMessage(Usage::ReportDirEmpty));
        } else if (a == "--fields")
            o.fieldsOf = value();
        else if (a == "--help" || a == "-h") {
            o.help = true;
            return o;
        } else if (a == "--version") {
            o.version = true;
            return o;
        } else if (batch && a == "--batch")
            o.batchList = value();
        else if (batch && a == "--jobs")
            o.jobs = jobsCount(value());
        else if (!a.empty() && a[0] == '-')
            throw UsageError(usageMessage(Usage::UnknownSwitch, shown(a)));
        else if (o.page && !(batch && o.page->empty()))
            throw UsageError(usageMessage(Usage::OnePage));
        else
            o.page = a;
    }
    if (batch && o.batchList.empty())
        throw UsageError(usageMessage(Usage::BatchNeedsList));
    return o;
}

} // namespace brolk::cli
