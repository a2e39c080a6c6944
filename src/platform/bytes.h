// Bounds-checked reading and writing of blocks, packets and files.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace norvessa::inline platform {

static_assert(std::endian::native == std::endian::little, "packed records are little-endian");

using Bytes = std::vector<uint8_t>;
using ByteView = std::span<const uint8_t>;
using ByteSpan = std::span<uint8_t>;

inline ByteView asBytes(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}
inline std::string_view asText(ByteView bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}
inline Bytes toBytes(ByteView bytes) {
    return {bytes.begin(), bytes.end()};
}
inline std::string_view untilNul(std::string_view text) {
    return text.substr(0, text.find('\0'));
}

template <class T>
concept Record = std::is_trivially_copyable_v<T>;

template <Record T>
ByteView bytesOf(const T& record) {
    return {reinterpret_cast<const uint8_t*>(&record), sizeof record};
}

/// Whether `size` bytes from `offset` lie inside `bytes`.
inline bool holds(ByteView bytes, size_t offset, size_t size) {
    return offset <= bytes.size() && size <= bytes.size() - offset;
}

/// A text field of N bytes in a packed record. Assigning cuts to N - 1 characters and fills with NULs.
template <size_t N>
struct FixedText {
    char chars[N] = {};

    FixedText& operator=(std::string_view text) {
        const size_t length = std::min(text.size(), N - 1);
        std::copy_n(text.data(), length, chars);
        std::fill(chars + length, chars + N, '\0');
        return *this;
    }
    std::string_view view() const { return untilNul({chars, N}); }
    std::string str() const { return std::string(view()); }
    bool empty() const { return chars[0] == '\0'; }
};

/// Reads fields in order. A read past the end gives zeros and makes ok() false for good, so a parser
/// reads everything and asks once. Numbers are little-endian unless the name ends in Be.
class ByteReader {
public:
    explicit ByteReader(ByteView bytes, size_t position = 0) : bytes_(bytes) { seek(position); }

    [[nodiscard]] bool ok() const { return ok_; }
    size_t position() const { return position_; }
    size_t remaining() const { return bytes_.size() - position_; }

    void seek(size_t position) {
        ok_ = ok_ && position <= bytes_.size();
        position_ = std::min(position, bytes_.size());
    }
    void skip(size_t count) { bytes(count); }

    /// Empty when fewer than `count` bytes remain.
    ByteView bytes(size_t count) {
        if (count > remaining()) {
            ok_ = false;
            position_ = bytes_.size();
            return {};
        }
        position_ += count;
        return bytes_.subspan(position_ - count, count);
    }
    ByteView rest() { return bytes(remaining()); }

    template <Record T>
    T record() {
        T value{};
        if (const ByteView source = bytes(sizeof value); !source.empty())
            std::memcpy(static_cast<void*>(&value), source.data(), sizeof value);
        return value;
    }
    uint8_t u8() { return record<uint8_t>(); }
    uint16_t u16() { return record<uint16_t>(); }
    int16_t i16() { return record<int16_t>(); }
    uint32_t u32() { return record<uint32_t>(); }
    uint16_t u16Be() { return __builtin_bswap16(u16()); }
    uint32_t u32Be() { return __builtin_bswap32(u32()); }

    /// A field of `width` bytes, up to its first NUL.
    std::string text(size_t width) { return std::string(untilNul(asText(bytes(width)))); }
    /// Characters up to a NUL, which must be there and is consumed.
    std::string terminatedText() { return text(untilNul(asText(bytes_.subspan(position_))).size() + 1); }

private:
    ByteView bytes_;
    size_t position_ = 0;
    bool ok_ = true;
};

/// Writes fields in order, either into a buffer of its own that grows or over existing bytes. A write
/// past the end of existing bytes writes nothing and makes ok() false for good.
class ByteWriter {
public:
    ByteWriter() = default;
    explicit ByteWriter(ByteSpan target, size_t position = 0)
        : target_(target), position_(position), grows_(false) {}

    [[nodiscard]] bool ok() const { return ok_; }
    size_t position() const { return position_; }
    /// What a growing writer holds.
    const Bytes& data() const { return own_; }
    Bytes take() { return std::move(own_); }

    ByteWriter& seek(size_t position) {
        position_ = position;
        return *this;
    }
    ByteWriter& bytes(ByteView source) {
        if (const ByteSpan place = claim(source.size()); !place.empty())
            std::memmove(place.data(), source.data(), source.size());
        return *this;
    }
    ByteWriter& zeros(size_t count) {
        const ByteSpan place = claim(count);
        std::fill(place.begin(), place.end(), 0);
        return *this;
    }
    template <Record T>
    ByteWriter& record(const T& value) {
        return bytes(bytesOf(value));
    }
    ByteWriter& u8(uint8_t value) { return record(value); }
    ByteWriter& u16(uint16_t value) { return record(value); }
    ByteWriter& i16(int16_t value) { return record(value); }
    ByteWriter& u32(uint32_t value) { return record(value); }
    ByteWriter& u16Be(uint16_t value) { return u16(__builtin_bswap16(value)); }
    ByteWriter& u32Be(uint32_t value) { return u32(__builtin_bswap32(value)); }

    /// A field of `width` bytes: at most width - 1 characters, then NULs.
    ByteWriter& text(std::string_view value, size_t width) {
        value = value.substr(0, width > 0 ? width - 1 : 0);
        return bytes(asBytes(value)).zeros(width - value.size());
    }
    ByteWriter& terminatedText(std::string_view value) { return text(value, value.size() + 1); }

private:
    ByteSpan claim(size_t count) {
        if (grows_ && own_.size() < position_ + count)
            own_.resize(position_ + count);
        const ByteSpan all = grows_ ? ByteSpan(own_) : target_;
        if (!holds(all, position_, count)) {
            ok_ = false;
            return {};
        }
        position_ += count;
        return all.subspan(position_ - count, count);
    }

    Bytes own_;
    ByteSpan target_;
    size_t position_ = 0;
    bool grows_ = true;
    bool ok_ = true;
};

}
