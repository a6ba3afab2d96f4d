// Where a character ends in each encoding, from its lead byte.
#include <gtest/gtest.h>

#include "console/character_encoding.h"

namespace {

// The lead byte says how long a character is: "ア" is E3 82 A2 in UTF-8,
// A5 A2 in EUC-JP and 83 41 in Shift_JIS, where the second byte is "A".
TEST(CharacterLength, FromTheLeadByte) {
    const struct {
        character_encoding encoding;
        unsigned char lead;
        int expected;
    } cases[] = {
        {character_encoding::utf8, 'q', 1},
        {character_encoding::utf8, 0xC3, 2},
        {character_encoding::utf8, 0xE3, 3},
        {character_encoding::utf8, 0xF0, 4},
        {character_encoding::utf8, 0x82, 1},  // a continuation byte alone
        {character_encoding::utf8, 0xC0, 1},  // never a lead byte
        {character_encoding::euc, 0xA5, 2},
        {character_encoding::euc, 0x8E, 2},   // half-width katakana
        {character_encoding::euc, 0x8F, 3},   // JIS X 0212
        {character_encoding::euc, 'Q', 1},
        {character_encoding::shift_jis, 0x83, 2},
        {character_encoding::shift_jis, 0x82, 2},  // "Ｒ" is 82 71: "q" as its second byte
        {character_encoding::shift_jis, 0xE0, 2},
        {character_encoding::shift_jis, 0xFC, 2},
        {character_encoding::shift_jis, 0xB1, 1},  // half-width katakana
        {character_encoding::shift_jis, 0xA0, 1},
        {character_encoding::double_byte, 0x81, 2},
        {character_encoding::double_byte, 0xFF, 1},
        {character_encoding::single_byte, 0xE3, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(character_length(c.encoding, c.lead), c.expected)
            << static_cast<int>(c.encoding) << " " << static_cast<int>(c.lead);
    }
}

}  // namespace
