#include "files/report.h"

#include "core/numbers.h"
#include "files/atomic_write.h"
#include "files/cp1250.h"

#include <filesystem>

namespace brolk::files {

namespace {

std::string line(const pages::ReportLine& l, char sep) {
    using core::fmt1;
    using core::fmt2;
    return fmt1(l.q, sep) + " " + fmt2(l.hd, sep) + " " + fmt2(l.hp0, sep) + " " + fmt2(l.h1, sep) +
           " " + fmt2(l.h2, sep) + " " + fmt2(l.d, sep) + "\r\n";
}

std::string joinPath(const pages::Report& report, const std::string& directory) {
    if (directory.empty())
        return report.fileName;
    return (std::filesystem::path(directory) / report.fileName).string();
}

} // namespace

std::string reportBytes(const pages::Report& report) {
    std::string text = "Q hd hp0 h1 h2 d\r\n";
    for (const auto& l : report.lines)
        text += line(l, report.separator);
    if (report.closed) {
        text += "max\r\n";
        text += line(report.design, report.separator);
    }
    return toCp1250(text);
}

Status writeReport(const pages::Report& report, const std::string& directory) {
    const std::string path = joinPath(report, directory);
    // The report is the program's own file: a link in its place was put there
    // by someone else, and the report does not go where it leads.
    return writeFileAtomically(path, reportBytes(report), FinalLink::Refuse);
}

std::string reportPath(const pages::Report& report, const std::string& directory) {
    std::error_code ec;
    auto p = std::filesystem::absolute(joinPath(report, directory), ec);
    return ec ? joinPath(report, directory) : p.lexically_normal().string();
}

} // namespace brolk::files
