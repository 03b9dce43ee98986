#pragma once
// The program's texts (UTF-8) as Qt strings.

#include <QString>

#include <string_view>

namespace brolk::ui {

inline QString qs(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace brolk::ui
