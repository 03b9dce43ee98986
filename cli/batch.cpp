#include "cli/batch.h"

#include "cli/cli.h"
#include "cli/json.h"
#include "cli/messages.h"
#include "cli/options.h"
#include "files/cp1250.h"
#include "pages/parallel_map.h"
#include "pages/table_threads.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace brolk::cli {

namespace fs = std::filesystem;

namespace {

const std::string kBatchUsage = message(Text::BatchUsage);

// A design as the batch runs it.
struct Design {
    BatchLine line;
    std::string name; // the folder of its reports, unique in the batch
};

// A name that is safe as one folder name: the file's stem with anything but
// letters, digits, '-', '_' and '.' as '_'.
std::string folderName(const std::string& project) {
    std::string stem = fs::path(project).stem().string();
    for (char& c : stem) {
        const auto u = static_cast<unsigned char>(c);
        if (!(std::isalnum(u) || c == '-' || c == '_' || c == '.' || u >= 0x80))
            c = '_';
    }
    if (stem.empty() || stem == "." || stem == "..")
        stem = message(Text::DesignFolder);
    return stem;
}

std::vector<Design> readList(const std::string& path) {
    std::vector<Design> designs;
    std::error_code ec;
    if (fs::is_directory(path, ec)) {
        std::vector<fs::path> files;
        for (const fs::directory_entry& e : fs::directory_iterator(path, ec)) {
            const std::string name = e.path().filename().string();
            std::error_code fec;
            if (!name.empty() && name[0] != '.' && e.is_regular_file(fec))
                files.push_back(e.path());
        }
        if (ec)
            throw std::runtime_error(message(Text::FolderUnreadable, {path}));
        std::sort(files.begin(), files.end());
        std::set<std::string> taken;
        for (const fs::path& f : files) {
            Design d;
            d.line.project = f.string();
            // Files that differ only in their extension get folders apart.
            d.name = folderName(d.line.project);
            for (int k = 2; !taken.insert(d.name).second; ++k)
                d.name = folderName(d.line.project) + "-" + std::to_string(k);
            designs.push_back(std::move(d));
        }
        return designs;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error(message(Text::ListUnopenable, {path}));
    std::string text;
    for (int number = 1; std::getline(in, text); ++number) {
        if (!text.empty() && text.back() == '\r')
            text.pop_back();
        Design d;
        if (!parseBatchLine(text, d.line))
            continue;
        // The line number keeps apart the designs of one project.
        d.name = std::to_string(number) + "-" + folderName(d.line.project);
        designs.push_back(std::move(d));
    }
    if (in.bad())
        throw std::runtime_error(message(Text::ListUnreadable, {path}));
    return designs;
}

// What one design printed, ready to be written.
struct Outcome {
    std::string json;
    int code = 0;
};

// The JSON object of a design that did not get to its run.
std::string errorObject(const Design& d, const std::string& page, const std::string& error) {
    const Json o = {{"project", jsonText(d.line.project)},
                    {"design", jsonText(d.name)},
                    {"page", jsonTextOrNull(page)},
                    {"error", jsonText(error)},
                    {"fields", Json::object()},
                    {"grid", nullptr},
                    {"report", nullptr},
                    {"checks", Json::array()}};
    return writeJson(o) + "\n";
}

Outcome runDesign(const Design& d, const Options& o, char separator) {
    const std::string page = d.line.page.empty() ? o.page.value_or("") : d.line.page;
    if (!d.line.error.empty())
        return {errorObject(d, page, d.line.error), 1};
    if (page.empty())
        return {errorObject(d, page, message(Text::BatchNeedsPage)), 1};

    const fs::path reports = fs::path(o.reportDir.empty() ? "." : o.reportDir) / d.name;
    std::error_code ec;
    fs::create_directories(reports, ec);
    if (ec)
        return {errorObject(d, page, message(Text::ReportFolderUncreatable, {reports.string()})),
                1};

    std::vector<std::string> args = {"--project", d.line.project};
    for (const auto* sets : {&o.sets, &d.line.sets})
        for (const std::string& s : *sets) {
            args.push_back("--set");
            args.push_back(s);
        }
    args.insert(args.end(), {"--json", "--report-dir", reports.string()});
    if (o.strict)
        args.push_back("--strict");
    args.push_back(page);

    std::ostringstream out, err;
    Outcome r;
    try {
        r.code = runCli(args, out, err, separator);
    } catch (const std::bad_alloc&) {
        r.code = 1;
        err.str(message(Text::OutOfMemory) + "\n");
        out.str("");
    } catch (const std::exception& e) {
        r.code = 1;
        err.str(message(Text::Unexpected, {e.what()}) + "\n");
        out.str("");
    }
    // A design that wrote no report leaves no folder behind.
    fs::remove(reports, ec);

    r.json = out.str();
    if (r.json.size() > 1 && r.json.front() == '{') {
        // The design's keys first: the object of its run opened for them.
        std::string head =
            writeJson({{"project", jsonText(d.line.project)}, {"design", jsonText(d.name)}});
        head.back() = ',';
        r.json.replace(0, 1, head + " ");
    } else {
        // A usage error of the line (an unknown page or name): its first line.
        std::string firstLine = err.str();
        firstLine = firstLine.substr(0, firstLine.find('\n'));
        if (firstLine.empty())
            firstLine = message(Text::UnexpectedBare);
        r.json = errorObject(d, page, firstLine);
        r.code = r.code ? r.code : 1;
    }
    return r;
}

} // namespace

bool isBatch(const std::vector<std::string>& args) {
    return std::find(args.begin(), args.end(), "--batch") != args.end();
}

bool parseBatchLine(const std::string& line, BatchLine& design) {
    design = {};
    // Blank-separated words; double quotes keep blanks in a word; '#' outside
    // quotes starts a comment.
    std::vector<std::string> words;
    std::string word;
    bool inWord = false, quoted = false;
    for (char c : line) {
        if (quoted) {
            if (c == '"')
                quoted = false;
            else
                word += c;
        } else if (c == '"') {
            quoted = inWord = true;
        } else if (c == '#') {
            break;
        } else if (c == ' ' || c == '\t') {
            if (inWord)
                words.push_back(std::move(word));
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (quoted) {
        design.error = message(Text::UnclosedQuotes);
        design.project = words.empty() ? word : words.front();
        return true;
    }
    if (inWord)
        words.push_back(std::move(word));
    if (words.empty())
        return false;
    design.project = words[0];
    for (std::size_t i = 1; i < words.size(); ++i) {
        if (words[i] == "--set") {
            if (i + 1 >= words.size()) {
                design.error = message(Text::SetNeedsNameTextBare);
                return true;
            }
            design.sets.push_back(words[++i]);
        } else if (!words[i].empty() && words[i][0] == '-') {
            design.error = message(Text::NotOnListLine, {words[i]});
            return true;
        } else if (!design.page.empty()) {
            design.error = usageMessage(Usage::OnePage);
            return true;
        } else {
            design.page = words[i];
        }
    }
    return true;
}

int runBatch(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
             char separator) {
    Options o;
    try {
        o = parseOptions(args, Command::Batch);
    } catch (const UsageError& e) {
        err << e.what() << "\n" << kBatchUsage;
        return 2;
    }

    std::vector<Design> designs;
    try {
        designs = readList(o.batchList);
    } catch (const std::runtime_error& e) {
        err << e.what() << "\n";
        return 2;
    }
    if (!o.reportDir.empty()) {
        std::error_code ec;
        fs::create_directories(o.reportDir, ec);
        if (ec) {
            err << message(Text::ReportFolderUncreatable, {o.reportDir}) << "\n";
            return 2;
        }
    }

    // The designs run side by side, each on one worker; a long table of a
    // design shares the cores left over. A design waits for the disk while
    // its report is made durable, so by default four run per core.
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const unsigned jobs =
        std::max(1u, std::min<unsigned>(o.jobs ? o.jobs : std::min(4 * cores, 64u),
                                        static_cast<unsigned>(designs.size())));
    pages::setTableThreads(std::max(1u, cores / jobs));

    // Results are written in the order of the list; the workers run at most
    // 64 designs each ahead of the writer.
    int failed = 0, strictFailed = 0;
    pages::parallelOrderedMap(
        designs.size(), jobs, 64 * static_cast<std::size_t>(jobs),
        [&](std::size_t k) { return runDesign(designs[k], o, separator); },
        [&](std::size_t, Outcome&& r) {
            out << r.json;
            failed += r.code == 1 || r.code == 2;
            strictFailed += r.code == 3;
            return true;
        });
    out.flush();
    pages::setTableThreads(0);
    if (failed)
        err << message(Text::BatchFailed, {std::to_string(failed), std::to_string(designs.size())})
            << "\n";
    return failed ? 1 : strictFailed ? 3 : 0;
}

} // namespace brolk::cli
