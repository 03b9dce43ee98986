#include "files/fingerprint.h"

namespace brolk::files {

std::optional<std::string> projectFingerprintHex(const pages::State& s, const ProjectInfo& info) {
    Sha256 h;
    if (produceProject(s, info, [&h](std::string_view bytes) { h.add(bytes); }))
        return std::nullopt;
    return h.hex();
}

std::optional<std::string> projectFingerprint(const pages::State& s, const ProjectInfo& info) {
    auto hex = projectFingerprintHex(s, info);
    if (hex)
        hex->resize(kFingerprintDigits);
    return hex;
}

InputsFingerprint::InputsFingerprint(const pages::State& s) {
    // Without a title block the bytes are those of the inputs alone.
    saveable_ = !produceProject(s, ProjectInfo{}, [this](std::string_view b) { inputs_.add(b); });
}

std::optional<std::string> InputsFingerprint::with(const ProjectInfo& info) const {
    if (!saveable_)
        return std::nullopt;
    Sha256 h = inputs_;
    produceInfo(info, [&h](std::string_view b) { h.add(b); });
    std::string hex = h.hex();
    hex.resize(kFingerprintDigits);
    return hex;
}

} // namespace brolk::files
