/*
 * Finds character boundaries and terminal widths by arithmetic on bytes, keeping no state. The
 * lead byte alone fixes a character's length; the UTF-8 decoder takes its expected length from
 * there, and the UTF-8 width comes from looking up the decoded code point in a range table. The
 * other encodings need no table: their width follows from the byte count and, for EUC, the lead
 * byte.
 */
#include "console/character_encoding.h"

#include <algorithm>
#include <cstddef>

#include "console/width_table.h"

int character_length(character_encoding encoding, unsigned char lead) {
    switch (encoding) {
    case character_encoding::utf8:
        // 0xC0 and 0xC1 could only begin overlong forms, and leads above 0xF4 would pass U+10FFFF,
        // so they count as single bytes.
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

long utf8_code_point(std::string_view character) {
    if (character.empty()) return -1;
    const auto lead = static_cast<unsigned char>(character[0]);
    const std::size_t length = static_cast<std::size_t>(character_length(character_encoding::utf8, lead));
    // Length 1 also covers stray bytes from 0x80 up, which give -1.
    if (length == 1) return character.size() == 1 && lead < 0x80 ? lead : -1;
    if (character.size() != length) return -1;
    // The shift leaves just the lead's payload bits: for E3 81 82 the mask is 0x0F, giving 3, then
    // 0xC1, then 0x3042.
    long code = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) code = (code << 6) | (static_cast<unsigned char>(character[i]) & 0x3F);
    return code;
}

namespace {

// The columns of a code point, from the table generated from the Unicode data.
int code_point_width(long code) {
    // The search needs the ranges sorted by first; the one before the result is the last that
    // starts at or below code.
    const auto after = std::upper_bound(width_ranges.begin(), width_ranges.end(), code,
                                        [](long wanted, const width_range& range) { return wanted < static_cast<long>(range.first); });
    if (after == width_ranges.begin()) return 1;
    const width_range& range = *(after - 1);
    // A code in a gap between ranges lies past range.last and gets one column.
    return code <= static_cast<long>(range.last) ? range.columns : 1;
}

}  // namespace

int display_width(character_encoding encoding, std::string_view character) {
    if (character.empty()) return 0;
    const auto lead = static_cast<unsigned char>(character[0]);
    switch (encoding) {
    case character_encoding::utf8: {
        const long code = utf8_code_point(character);
        return code < 0 ? 1 : code_point_width(code);
    }
    case character_encoding::euc:
        return lead == 0x8E || character.size() == 1 ? 1 : 2;  // 0x8E: half-width katakana
    case character_encoding::shift_jis:
    case character_encoding::double_byte:
        return character.size() == 1 ? 1 : 2;  // single bytes (half-width katakana too) are narrow
    case character_encoding::single_byte:
        return 1;
    }
    return 1;
}
