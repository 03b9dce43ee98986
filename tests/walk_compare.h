#pragma once
// Helpers of the tests that set the accelerated depth searches beside the
// literal walks: how many cases a build can afford, and a double written to
// the last bit.

#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>

namespace brolk::testing {

#ifdef NDEBUG
inline constexpr int kWalkScale = 1; // optimised build: the full count
#else
inline constexpr int kWalkScale = 8; // sanitizer and debug builds walk far slower
#endif

// The bits of a double in hex, then its value.
inline std::string bits(double v) {
    std::uint64_t u = 0;
    std::memcpy(&u, &v, sizeof u);
    std::ostringstream o;
    o << std::hex << u << " (" << v << ")";
    return o.str();
}

} // namespace brolk::testing
