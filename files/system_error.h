#pragma once
// The reason of a failed file operation as the user reads it: Czech words for
// the system's error number.

#include <string>

namespace brolk::files {

// "na disku není volné místo", "přístup odepřen", "je to složka", …
std::string systemReason(int errorNumber);

} // namespace brolk::files
