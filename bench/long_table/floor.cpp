// brolk-floor: the least a program can do with a project file of long
// tables — read every line, read each number of a table row with
// std::from_chars and write it again with std::to_chars (15 significant
// digits, as a saved cell) — against which opening, running and saving a long
// table is measured (bench/long_table/run.sh).
//
//     brolk-floor IN OUT

#include <charconv>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <string_view>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: brolk-floor IN OUT\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string out;
    out.reserve(text.size());
    std::size_t numbers = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        std::string_view line(text.data() + at, end - at);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        // A row of numbers is written again number by number; any other line
        // as it is.
        std::string row;
        bool numeric = !line.empty();
        for (std::size_t i = 0; numeric && i < line.size();) {
            while (i < line.size() && line[i] == ' ')
                ++i;
            if (i == line.size())
                break;
            double v = 0;
            const auto [p, ec] = std::from_chars(line.data() + i, line.data() + line.size(), v);
            if (ec != std::errc() || (p != line.data() + line.size() && *p != ' ')) {
                numeric = false;
                break;
            }
            char buf[32];
            const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 15);
            if (!row.empty())
                row += "  ";
            row.append(buf, r.ptr);
            ++numbers;
            i = static_cast<std::size_t>(p - line.data());
        }
        out += numeric ? std::string_view(row) : line;
        out += "\r\n";
        at = end + 1;
    }
    std::ofstream(argv[2], std::ios::binary) << out;
    std::printf("%zu numbers\n", numbers);
    return 0;
}
