#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>

// The fields of the status block as both processes lay them out: 32-bit
// numbers in little-endian order and fixed-size texts that always end in a
// zero. The caller checks that the block holds the field.
namespace BlockField {

inline void PutUint32(std::span<uint8_t> block, size_t offset, uint32_t value)
{
    for (size_t i = 0; i < 4; ++i)
        block[offset + i] = static_cast<uint8_t>(value >> (8 * i));
}

inline uint32_t GetUint32(std::span<const uint8_t> block, size_t offset)
{
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i)
        value |= static_cast<uint32_t>(block[offset + i]) << (8 * i);
    return value;
}

// One bounded copy: the text, then zeros to the end of the field, so that
// the last byte of the field is zero at every moment.
inline void PutText(std::span<uint8_t> block, size_t offset, size_t size, const std::string& text)
{
    const size_t length = std::min(text.size(), size - 1);
    std::memcpy(block.data() + offset, text.data(), length);
    std::memset(block.data() + offset + length, 0, size - length);
}

// Up to the first zero, and never past the field: a torn or foreign block
// may hold no zero at all.
inline std::string GetText(std::span<const uint8_t> block, size_t offset, size_t size)
{
    const uint8_t* begin = block.data() + offset;
    return std::string(begin, std::find(begin, begin + size - 1, 0));
}

}  // namespace BlockField
