#pragma once
// The JSON brolk-cli prints: documents built as nlohmann::ordered_json (keys
// in the order they are added) and written in brolk-cli's layout, one line,
// ", " between items and ": " after a key, as scripts have read it since the
// first --json.

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace brolk::cli {

using Json = nlohmann::ordered_json;

// A text as a JSON string; whatever its bytes, valid UTF-8.
Json jsonText(std::string_view text);
// The same, or null when there is none.
Json jsonOptional(const std::optional<std::string>& text);
// The same, null for an empty text.
Json jsonTextOrNull(std::string_view text);
// A count that is absent below 0 (a row of a table, from 1).
Json jsonRow(int row);
// A number with six significant digits, null when absent or not finite.
Json jsonNumber(std::optional<double> v);

// The document on one line. Strings keep UTF-8 as it is and escape what JSON
// must (", \ and control characters, those without a short form as \u00XX);
// numbers with a fraction are written with six significant digits.
std::string writeJson(const Json& j);

// The same layout written as it goes, for a document with long tables: a
// table of 100,000 rows is not first built as a tree of a million values.
class JsonWriter {
  public:
    explicit JsonWriter(std::string& out) : out_(out) {}
    void beginObject();
    void endObject();
    void beginArray();
    void endArray();
    // The key of the next value in an object.
    void key(std::string_view name);
    void value(const Json& j);
    void text(std::string_view s); // a string, whatever its bytes valid UTF-8
    template <class V> void member(std::string_view name, V&& v) {
        key(name);
        value(std::forward<V>(v));
    }

  private:
    void item(); // ", " before every item of a list or object but the first
    std::string& out_;
    std::vector<bool> first_; // per open list or object: no item yet
    bool keyed_ = false;      // a key was written, its value comes next
};

} // namespace brolk::cli
