#pragma once
// The fingerprint of a project's inputs: the SHA-256 of the bytes "Uložit"
// would write now, title block included. A report prints its first digits;
// whoever opens the file the report names and reads its fingerprint knows
// whether the report belongs to that file.

#include "files/project.h"
#include "files/sha256.h"

#include <optional>
#include <string>

namespace brolk::files {

// The digits of the fingerprint that are shown and printed.
inline constexpr std::size_t kFingerprintDigits = 12;

// The 64 hex digits; nullopt when the inputs cannot be saved (a row count
// that is not a whole number), so that there are no bytes to take it of.
std::optional<std::string> projectFingerprintHex(const pages::State& s, const ProjectInfo& info);
// Its first kFingerprintDigits digits ("3f9a0c17b2e4").
std::optional<std::string> projectFingerprint(const pages::State& s, const ProjectInfo& info);

// The inputs hashed once, the title block added for each of its versions
// (a dialog that shows the fingerprint while the entries are typed).
class InputsFingerprint {
  public:
    InputsFingerprint(const pages::State& s);
    // The first kFingerprintDigits digits with this title block.
    std::optional<std::string> with(const ProjectInfo& info) const;

  private:
    Sha256 inputs_;
    bool saveable_ = false;
};

} // namespace brolk::files
