#pragma once
// The messages of file operations in the user's words (Czech), each written
// once. The window and brolk-cli make a message from a Status here; nothing
// below them writes the words.

#include "files/status.h"

#include <optional>
#include <string>

namespace brolk::files {

// "Soubor 'p.txt' nelze uložit: na disku není volné místo." … ("" for Ok).
std::string statusText(const Status& status);

// The message of a failure, nothing for success.
std::optional<std::string> errorText(const Status& status);

} // namespace brolk::files
