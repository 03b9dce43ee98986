#include "pages/variants.h"

#include "pages/check_texts.h"
#include "pages/checks.h"
#include "pages/engine.h"
#include "pages/registry.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace brolk::pages {

namespace {

using T = CheckText;

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

// A number typed with a point or a comma: its value, and its text with the
// run's separator. False when it is no number.
bool readValue(std::string_view token, char separator, double& value, std::string& text) {
    std::string t(trimmed(token));
    for (char& c : t)
        if (c == ',')
            c = '.';
    if (t.empty() || !core::tryReadDecimal(t, '.', value) || !std::isfinite(value))
        return false;
    for (char& c : t)
        if (c == '.')
            c = separator;
    text = t;
    return true;
}

// A computed value as a field text: at most 12 significant digits, so that
// 0.03·0.8 reads 0.024 and not 0.024000000000000004.
std::string valueText(double v, char separator) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.12g", v);
    std::string t = buf;
    for (char& c : t)
        if (c == '.')
            c = separator;
    return t;
}

// "20", "20,5": a positive number of per cent.
bool readPercent(std::string_view& rest, double& p) {
    std::size_t n = 0;
    while (n < rest.size() &&
           ((rest[n] >= '0' && rest[n] <= '9') || rest[n] == ',' || rest[n] == '.'))
        ++n;
    std::string t(rest.substr(0, n));
    for (char& c : t)
        if (c == ',')
            c = '.';
    rest.remove_prefix(n);
    return !t.empty() && core::tryReadDecimal(t, '.', p);
}

bool readCount(std::string_view& rest, long& count) {
    rest = trimmed(rest);
    std::size_t n = 0;
    count = 0;
    while (n < rest.size() && rest[n] >= '0' && rest[n] <= '9' && n < 6)
        count = count * 10 + (rest[n++] - '0');
    if (n == 0 || (n < rest.size() && rest[n] >= '0' && rest[n] <= '9'))
        return false;
    rest.remove_prefix(n);
    return true;
}

bool startsWith(std::string_view s, std::string_view p) {
    return s.substr(0, p.size()) == p;
}

// A fault of a range, followed by the form a range takes.
std::string rangeFault(CheckText fault) {
    return checkText<T::VarRangeFault>(checkWords(fault), checkWords(T::VarRangeForm));
}

// "±20 % v 5 krocích", "±20%/5", "+-20 %/5".
std::optional<std::string> parseRange(std::string_view text, std::string_view current,
                                      char separator, std::vector<std::string>& values) {
    std::string_view rest = trimmed(text);
    for (std::string_view sign : {"±", "+/-", "+-"})
        if (startsWith(rest, sign)) {
            rest.remove_prefix(sign.size());
            break;
        }
    rest = trimmed(rest);
    double percent = 0;
    if (!readPercent(rest, percent))
        return rangeFault(T::VarNoPercent);
    rest = trimmed(rest);
    if (!startsWith(rest, "%"))
        return rangeFault(T::VarNoPercentSign);
    rest.remove_prefix(1);
    rest = trimmed(rest);
    long count = 0;
    if (startsWith(rest, "/")) {
        rest.remove_prefix(1);
        if (!readCount(rest, count) || !trimmed(rest).empty())
            return rangeFault(T::VarSlashCount);
    } else if (startsWith(rest, "v ") || startsWith(rest, "v\t")) {
        rest.remove_prefix(1);
        if (!readCount(rest, count))
            return rangeFault(T::VarVCount);
        rest = trimmed(rest);
        if (!rest.empty() && !startsWith(rest, "kro")) // "krocích", "kroků", "kroky"
            return rangeFault(T::VarStepsWord);
    } else {
        return rangeFault(T::VarPercentSteps);
    }
    if (!(percent > 0) || percent > 100)
        return checkText<T::VarPercentRange>();
    if (count < 2 || count > static_cast<long>(kMaxVariants))
        return checkText<T::VarCountRange>(std::to_string(kMaxVariants));
    double v = 0;
    if (!core::tryReadDecimal(current, separator, v) || !std::isfinite(v))
        return checkText<T::VarFieldNotNumber>(current.substr(0, 40));
    if (v == 0)
        return checkText<T::VarFromZero>();
    const double p = percent / 100;
    const double steps = static_cast<double>(count - 1);
    for (long i = 0; i < count; ++i) {
        // The middle value of an odd count is the field's value itself.
        const double factor = 1 + p * (static_cast<double>(2 * i) - steps) / steps;
        values.push_back(valueText(v * factor, separator));
    }
    return std::nullopt;
}

} // namespace

std::vector<std::string> variableFields(PageId page) {
    const PageControls& p = pageControls(page);
    std::vector<std::string> out;
    for (const FieldControl& f : p.fields)
        if (f.kind == FieldKind::Input && f.name != p.rowCountField)
            out.push_back(f.name);
    return out;
}

bool isVariableField(PageId page, const std::string& field) {
    for (const std::string& f : variableFields(page))
        if (f == field)
            return true;
    return false;
}

std::optional<std::string> parseVariantValues(std::string_view text, std::string_view current,
                                              char separator, std::vector<std::string>& values) {
    values.clear();
    const std::string_view t = trimmed(text);
    if (t.empty())
        return checkText<T::VarEmpty>();
    std::optional<std::string> e;
    if (t.find('%') != std::string_view::npos || startsWith(t, "±") || startsWith(t, "+-") ||
        startsWith(t, "+/-")) {
        e = parseRange(t, current, separator, values);
    } else {
        // Values are separated by ";" where there is one, else by ", " (so
        // that "0,025, 0,03" keeps its decimal commas), else by ",".
        const std::string_view split = t.find(';') != std::string_view::npos    ? ";"
                                       : t.find(", ") != std::string_view::npos ? ", "
                                                                                : ",";
        std::size_t start = 0;
        int n = 0;
        while (start <= t.size() && !e) {
            std::size_t end = t.find(split, start);
            if (end == std::string_view::npos)
                end = t.size();
            const std::string_view token = trimmed(t.substr(start, end - start));
            ++n;
            if (!token.empty()) {
                double v = 0;
                std::string vt;
                if (!readValue(token, separator, v, vt))
                    e = split == ","
                            ? checkText<T::VarNotNumberComma>(std::to_string(n),
                                                              token.substr(0, 40))
                            : checkText<T::VarNotNumber>(std::to_string(n), token.substr(0, 40));
                else if (values.size() >= kMaxVariants)
                    e = checkText<T::VarTooMany>(std::to_string(kMaxVariants));
                else
                    values.push_back(vt);
            }
            start = end + split.size();
        }
        if (!e && values.empty())
            e = checkText<T::VarNone>();
    }
    if (e)
        values.clear();
    return e;
}

Variants runVariants(PageId page, const State& state, const std::string& field,
                     const std::vector<std::string>& values, char separator,
                     const VariantProgress& progress) {
    if (!isVariableField(page, field))
        throw std::invalid_argument("field cannot be varied: " + field);
    const PageControls& descr = pageControls(page);
    const PageEntry& entry = pageEntry(page);
    const Roles& r = roles(page);
    Variants out;
    out.page = page;
    out.field = field;
    for (const FieldControl& f : descr.fields)
        if (f.name == field)
            out.symbol = textSymbol(f.symbol);
    out.chute = entry.inflow == Inflow::Chute;
    double currentValue = 0;
    const bool hasCurrent = core::tryReadDecimal(state.field(field), separator, currentValue);

    // The result columns of a ZMK page by their headers.
    const GridControl& result = resultGrid(descr);
    auto column = [&](std::string_view header) {
        for (std::size_t c = 0; c < result.headers.size(); ++c)
            if (trimmed(result.headers[c]) == header)
                return static_cast<int>(c);
        return -1;
    };
    const int colH1 = column("h1/ [m]"), colH2 = column("h2/ [m]"), colD = column("d/ [m]"),
              colLv = column("Lv/ [m]"), colLp = column("Lp/ [m]");
    const ControlNumber resultNumber = controlNumber(result.name);

    State copy = state; // the one copy of the inputs; only the varied field changes
    for (std::size_t i = 0; i < values.size(); ++i) {
        VariantRow row;
        row.value = values[i];
        core::tryReadDecimal(row.value, separator, row.number);
        row.current = hasCurrent && row.number == currentValue;
        copy.fields[field] = row.value;
        const RunResult run = runPage(page, copy, separator);
        row.error = run.error;
        for (const Finding& f : checkRun(page, copy, run, separator)) {
            row.errors += f.severity == Severity::Error;
            row.warnings += f.severity == Severity::Warning;
        }
        if (entry.rating == Rating::Computed) {
            // The output fields as the run leaves them (the last write wins).
            auto last = [&](const std::string& name) {
                std::string text;
                if (name.empty())
                    return text;
                const ControlNumber n = controlNumber(name);
                for (const Effect& e : run.effects)
                    if (e.kind == Effect::Kind::Field && e.control == n)
                        text = std::string(e.text.view());
                return text;
            };
            row.Q = last(r.qn);
            row.hd = last(r.hd);
            row.h1 = last(r.h1);
            row.h2 = last(r.h2);
            row.d = last(r.d);
            row.Lv = last(r.Lv);
            row.Lp = last(r.Lp);
            row.message = last(entry.message);
            if (run.plot.design >= 0 && run.plot.design < static_cast<int>(run.plot.rows.size())) {
                const PlotRow& design = run.plot.rows[static_cast<std::size_t>(run.plot.design)];
                row.row = design.row;
                // A VMK page below a můstek has no field of the jet length:
                // the design row's, as its section gives it.
                if (row.Lp.empty() && out.chute && design.Lp)
                    row.Lp = core::fmt1(*design.Lp, separator);
            }
        } else {
            // The row that needs the deepest basin (of equal depths the later).
            const PlotRow* governing = nullptr;
            for (const PlotRow& p : run.plot.rows)
                if (p.d && (!governing || *p.d >= *governing->d))
                    governing = &p;
            if (governing) {
                row.row = governing->row;
                const Grid& in = copy.grids.at(entry.inputGrid);
                row.Q = in.cell(0, row.row).str();
                row.hd = in.cell(1, row.row).str();
                std::string cells[5];
                const int cols[5] = {colH1, colH2, colD, colLv, colLp};
                for (const Effect& e : run.effects)
                    if (e.kind == Effect::Kind::Cell && e.control == resultNumber &&
                        e.row == row.row)
                        for (int k = 0; k < 5; ++k)
                            if (cols[k] >= 0 && e.col == cols[k])
                                cells[k] = std::string(e.text.view());
                row.h1 = cells[0];
                row.h2 = cells[1];
                row.d = cells[2];
                row.Lv = cells[3];
                row.Lp = cells[4];
                if (colLp < 0 && out.chute && governing->Lp)
                    row.Lp = core::fmt1(*governing->Lp, separator);
            }
        }
        double v = 0;
        if (core::tryReadDecimal(row.d, separator, v))
            row.dValue = v;
        if (core::tryReadDecimal(row.Lv, separator, v))
            row.LvValue = v;
        out.rows.push_back(std::move(row));
        if (progress && !progress(i + 1, values.size()) && i + 1 < values.size()) {
            out.stopped = true;
            break;
        }
    }
    return out;
}

std::vector<std::vector<std::string>> variantTable(const Variants& v) {
    std::vector<std::vector<std::string>> t;
    std::vector<std::string> head = {v.symbol.empty() ? v.field : v.symbol};
    for (CheckText column :
         {T::VarColQ, T::VarColHd, T::VarColH1, T::VarColH2, T::VarColD, T::VarColLv})
        head.emplace_back(checkWords(column));
    if (v.chute)
        head.emplace_back(checkWords(T::VarColLp));
    head.emplace_back(checkWords(T::VarColErrors));
    head.emplace_back(checkWords(T::VarColWarnings));
    t.push_back(head);
    for (const VariantRow& r : v.rows) {
        std::vector<std::string> row = {
            r.value + (r.current ? " *" : ""), r.Q, r.hd, r.h1, r.h2, r.d, r.Lv};
        if (v.chute)
            row.push_back(r.Lp);
        row.push_back(std::to_string(r.errors));
        row.push_back(std::to_string(r.warnings));
        t.push_back(std::move(row));
    }
    return t;
}

} // namespace brolk::pages
