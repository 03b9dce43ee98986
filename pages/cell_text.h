#pragma once
// The text of a grid cell or of an effect in 16 bytes: up to 15 bytes in
// place, a longer text on the heap. A table of a million rows holds millions
// of short numbers ("12.50", "vzduty"); a std::string takes 32 bytes each.

#include <cstdint>
#include <cstring>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>

namespace brolk::pages {

// The packing both a cell's text and a grid cell use: 16 bytes, byte 15 the
// tag. A text of up to 15 bytes stands in place with its length as the tag;
// a longer one is on the heap, its pointer in bytes 0…7, its length in 8…11
// and the tag kOnHeap. Other tags are left to the user of the packing.
namespace packed_text {
using Raw = unsigned char[16];
inline constexpr std::size_t kTag = 15;
inline constexpr unsigned char kInPlace = 15;
inline constexpr unsigned char kOnHeap = 0xFF;

inline const char* heapData(const Raw& raw) {
    const char* data = nullptr;
    std::memcpy(&data, raw, sizeof data);
    return data;
}
inline std::uint32_t heapSize(const Raw& raw) {
    std::uint32_t size = 0;
    std::memcpy(&size, raw + sizeof(char*), sizeof size);
    return size;
}
// Stores `text` into bytes that hold nothing of their own (released).
inline void store(Raw& raw, std::string_view text) {
    if (text.size() <= kInPlace) {
        if (!text.empty())
            std::memcpy(raw, text.data(), text.size());
        raw[kTag] = static_cast<unsigned char>(text.size());
        return;
    }
    if (text.size() > UINT32_MAX)
        throw std::length_error("text of a cell too long");
    char* data = new char[text.size()];
    std::memcpy(data, text.data(), text.size());
    const auto size = static_cast<std::uint32_t>(text.size());
    std::memcpy(raw, &data, sizeof data);
    std::memcpy(raw + sizeof data, &size, sizeof size);
    raw[kTag] = kOnHeap;
}
// Frees a text on the heap; the bytes then hold the empty text.
inline void release(Raw& raw) noexcept {
    if (raw[kTag] == kOnHeap)
        delete[] heapData(raw);
    raw[kTag] = 0;
}
} // namespace packed_text

class CellText {
  public:
    CellText() noexcept = default;
    CellText(std::string_view text) { assign(text); }
    CellText(const std::string& text) { assign(text); }
    CellText(const char* text) { assign(text); }
    CellText(const CellText& other) { assign(other.view()); }
    CellText(CellText&& other) noexcept {
        std::memcpy(raw_, other.raw_, sizeof raw_);
        other.raw_[kTag] = 0;
    }
    CellText& operator=(const CellText& other) {
        if (this != &other) {
            CellText copy(other);
            *this = std::move(copy);
        }
        return *this;
    }
    CellText& operator=(CellText&& other) noexcept {
        if (this != &other) {
            release();
            std::memcpy(raw_, other.raw_, sizeof raw_);
            other.raw_[kTag] = 0;
        }
        return *this;
    }
    ~CellText() { release(); }

    std::string_view view() const {
        if (raw_[kTag] != kOnHeap)
            return {reinterpret_cast<const char*>(raw_), raw_[kTag]};
        return {heapData(), heapSize()};
    }
    operator std::string_view() const { return view(); }
    std::string str() const { return std::string(view()); }
    bool empty() const { return raw_[kTag] == 0; }
    std::size_t size() const { return view().size(); }
    std::size_t find(std::string_view what) const { return view().find(what); }
    bool operator==(const CellText& other) const { return view() == other.view(); }
    bool operator==(std::string_view other) const { return view() == other; }
    bool operator==(const char* other) const { return view() == other; }

  private:
    static constexpr std::size_t kTag = packed_text::kTag;
    static constexpr unsigned char kOnHeap = packed_text::kOnHeap;

    void assign(std::string_view text) { packed_text::store(raw_, text); }
    const char* heapData() const { return packed_text::heapData(raw_); }
    std::uint32_t heapSize() const { return packed_text::heapSize(raw_); }
    void release() noexcept { packed_text::release(raw_); }

    unsigned char raw_[16] = {};
};

static_assert(sizeof(CellText) == 16);

inline std::ostream& operator<<(std::ostream& out, const CellText& t) {
    return out << t.view();
}

} // namespace brolk::pages
