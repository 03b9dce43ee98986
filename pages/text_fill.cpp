#include "pages/text_fill.h"

namespace brolk::pages::texts {

std::string fill(std::string_view text, std::initializer_list<std::string_view> values) {
    std::string out;
    out.reserve(text.size() + 16 * values.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '%' && i + 1 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '9') {
            const auto k = static_cast<std::size_t>(text[i + 1] - '1');
            if (k < values.size()) {
                out += values.begin()[k];
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

} // namespace brolk::pages::texts
