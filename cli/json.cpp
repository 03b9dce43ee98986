#include "cli/json.h"

#include "files/cp1250.h"

#include <cmath>
#include <cstdio>

namespace brolk::cli {

namespace {

// A string as the library escapes it, but a backspace and a form feed as
// \u0008 and \u000c, as brolk-cli has always written them.
void appendString(std::string& o, const Json& s) {
    const std::string d = s.dump(-1, ' ', false, Json::error_handler_t::replace);
    o.reserve(o.size() + d.size());
    for (std::size_t i = 0; i < d.size(); ++i) {
        if (d[i] != '\\') {
            o += d[i];
            continue;
        }
        const char next = d[++i];
        o += next == 'b' ? "\\u0008" : next == 'f' ? "\\u000c" : std::string{'\\', next};
    }
}

void write(std::string& o, const Json& j) {
    switch (j.type()) {
    case Json::value_t::object: {
        o += '{';
        bool first = true;
        for (const auto& [key, value] : j.items()) {
            if (!first)
                o += ", ";
            first = false;
            appendString(o, Json(key));
            o += ": ";
            write(o, value);
        }
        o += '}';
        break;
    }
    case Json::value_t::array: {
        o += '[';
        bool first = true;
        for (const Json& value : j) {
            if (!first)
                o += ", ";
            first = false;
            write(o, value);
        }
        o += ']';
        break;
    }
    case Json::value_t::string:
        appendString(o, j);
        break;
    case Json::value_t::number_float: {
        const double v = j.get<double>();
        if (!std::isfinite(v)) {
            o += "null";
            break;
        }
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.6g", v);
        o += buf;
        break;
    }
    default: // null, true, false, whole numbers
        o += j.dump();
    }
}

} // namespace

Json jsonText(std::string_view text) {
    return files::asValidUtf8(text);
}

Json jsonOptional(const std::optional<std::string>& text) {
    return text ? jsonText(*text) : Json();
}

Json jsonTextOrNull(std::string_view text) {
    return text.empty() ? Json() : jsonText(text);
}

Json jsonRow(int row) {
    return row < 0 ? Json() : Json(row);
}

Json jsonNumber(std::optional<double> v) {
    return v && std::isfinite(*v) ? Json(*v) : Json();
}

std::string writeJson(const Json& j) {
    std::string o;
    write(o, j);
    return o;
}

void JsonWriter::item() {
    if (keyed_) {
        keyed_ = false;
        return;
    }
    if (!first_.empty()) {
        if (!first_.back())
            out_ += ", ";
        first_.back() = false;
    }
}

void JsonWriter::beginObject() {
    item();
    out_ += '{';
    first_.push_back(true);
}

void JsonWriter::endObject() {
    first_.pop_back();
    out_ += '}';
}

void JsonWriter::beginArray() {
    item();
    out_ += '[';
    first_.push_back(true);
}

void JsonWriter::endArray() {
    first_.pop_back();
    out_ += ']';
}

void JsonWriter::key(std::string_view name) {
    item();
    appendString(out_, Json(files::asValidUtf8(name)));
    out_ += ": ";
    keyed_ = true;
}

void JsonWriter::value(const Json& j) {
    item();
    write(out_, j);
}

void JsonWriter::text(std::string_view s) {
    item();
    appendString(out_, jsonText(s));
}

} // namespace brolk::cli
