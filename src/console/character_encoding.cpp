/*
 * Finds a character's length from its first byte alone, and its width in columns from all its
 * bytes. For UTF-8 the width comes from decoding the code point and searching a table of wide
 * ranges; the other encodings need only the lead byte or the byte count.
 */
#include "console/character_encoding.h"

#include <cstddef>

int character_length(character_encoding encoding, unsigned char lead) {
    switch (encoding) {
    case character_encoding::utf8:
        // 0xC0, 0xC1 and 0xF5 upward start no valid UTF-8 character, so they count as one byte,
        // like a stray continuation byte.
        if (lead >= 0xC2 && lead <= 0xDF) return 2;
        if (lead >= 0xE0 && lead <= 0xEF) return 3;
        if (lead >= 0xF0 && lead <= 0xF4) return 4;
        return 1;
    case character_encoding::euc:
        if (lead == 0x8F) return 3;
        if (lead == 0x8E || (lead >= 0xA1 && lead <= 0xFE)) return 2;
        return 1;
    case character_encoding::shift_jis:
        return (lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xFC) ? 2 : 1;
    case character_encoding::double_byte:
        return lead >= 0x81 && lead <= 0xFE ? 2 : 1;
    case character_encoding::single_byte:
        return 1;
    }
    return 1;
}

namespace {

// The code point of a whole UTF-8 character, or -1 when it is broken.
long utf8_code_point(std::string_view character) {
    const auto lead = static_cast<unsigned char>(character[0]);
    const std::size_t length = static_cast<std::size_t>(character_length(character_encoding::utf8, lead));
    // ASCII gives -1 too; as -1 lies in no range, display_width then answers one column.
    if (length == 1 || character.size() != length) return -1;
    // Keeps the lead's payload bits: for E6 97 A5 the mask is 0x7F >> 3 = 0x0F, leaving 6, and the
    // loop adds six bits per byte to reach 0x65E5.
    long code = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) code = (code << 6) | (static_cast<unsigned char>(character[i]) & 0x3F);
    return code;
}

// East Asian Wide and Fullwidth, the ranges a terminal shows in two columns.
constexpr struct {
    long first;
    long last;
} full_width_ranges[] = {
    {0x1100, 0x115F},   {0x231A, 0x231B},   {0x2329, 0x232A},   {0x23E9, 0x23EC},   {0x2E80, 0x303E},
    {0x3041, 0x33FF},   {0x3400, 0x4DBF},   {0x4E00, 0x9FFF},   {0xA000, 0xA4CF},   {0xA960, 0xA97F},
    {0xAC00, 0xD7A3},   {0xF900, 0xFAFF},   {0xFE10, 0xFE19},   {0xFE30, 0xFE6F},   {0xFF00, 0xFF60},
    {0xFFE0, 0xFFE6},   {0x1F300, 0x1F64F}, {0x1F900, 0x1F9FF}, {0x20000, 0x2FFFD}, {0x30000, 0x3FFFD},
};

}  // namespace

int display_width(character_encoding encoding, std::string_view character) {
    if (character.empty()) return 0;
    const auto lead = static_cast<unsigned char>(character[0]);
    switch (encoding) {
    case character_encoding::utf8: {
        const long code = utf8_code_point(character);
        for (const auto& range : full_width_ranges) {
            if (code >= range.first && code <= range.last) return 2;
        }
        return 1;
    }
    case character_encoding::euc:
        // The byte count alone would not do here: a character led by 0x8E has two bytes but fills
        // one column.
        return lead == 0x8E || character.size() == 1 ? 1 : 2;  // 0x8E: half-width katakana
    case character_encoding::shift_jis:
    case character_encoding::double_byte:
        return character.size() == 1 ? 1 : 2;  // single bytes (half-width katakana too) are narrow
    case character_encoding::single_byte:
        return 1;
    }
    return 1;
}
