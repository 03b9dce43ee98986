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
    static constexpr std::size_t kTag = 15;        // length in place, or kOnHeap
    static constexpr unsigned char kOnHeap = 0xFF; // pointer in 0…7, length in 8…11
    static constexpr std::size_t kInPlace = 15;

    void assign(std::string_view text) {
        if (text.size() <= kInPlace) {
            if (!text.empty())
                std::memcpy(raw_, text.data(), text.size());
            raw_[kTag] = static_cast<unsigned char>(text.size());
            return;
        }
        if (text.size() > UINT32_MAX)
            throw std::length_error("text of a cell too long");
        char* data = new char[text.size()];
        std::memcpy(data, text.data(), text.size());
        const auto size = static_cast<std::uint32_t>(text.size());
        std::memcpy(raw_, &data, sizeof data);
        std::memcpy(raw_ + sizeof data, &size, sizeof size);
        raw_[kTag] = kOnHeap;
    }
    const char* heapData() const {
        const char* data = nullptr;
        std::memcpy(&data, raw_, sizeof data);
        return data;
    }
    std::uint32_t heapSize() const {
        std::uint32_t size = 0;
        std::memcpy(&size, raw_ + sizeof(char*), sizeof size);
        return size;
    }
    void release() noexcept {
        if (raw_[kTag] == kOnHeap)
            delete[] heapData();
        raw_[kTag] = 0;
    }

    unsigned char raw_[16] = {};
};

static_assert(sizeof(CellText) == 16);

inline std::ostream& operator<<(std::ostream& out, const CellText& t) {
    return out << t.view();
}

} // namespace brolk::pages
