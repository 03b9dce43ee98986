#pragma once
// SHA-256 (FIPS 180-4): the fingerprint of a project's bytes. Fed in pieces,
// so that a project of a million rows is hashed as it is written out.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace brolk::files {

class Sha256 {
  public:
    Sha256();
    void add(std::string_view bytes);
    // The digest of everything added; the object is spent afterwards.
    std::array<std::uint8_t, 32> finish();
    // The digest as 64 lower-case hex digits.
    std::string hex();

  private:
    void block(const std::uint8_t* p);
    std::array<std::uint32_t, 8> h_;
    std::array<std::uint8_t, 64> buf_{};
    std::size_t used_ = 0;
    std::uint64_t length_ = 0; // bytes added
};

// The 64 hex digits of the SHA-256 of `bytes`.
std::string sha256Hex(std::string_view bytes);

} // namespace brolk::files
