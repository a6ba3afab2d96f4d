// Typed characters in the console's code page: how many bytes each has, and
// no look-alike for a character the code page lacks.
#include <gtest/gtest.h>

#include <string>

#include "console/windows/key_characters.h"
#include "console/windows/text_encoding.h"

namespace {

TEST(KeyCharacters, TheLeadByteSaysHowManyBytesFollow) {
    struct length_case {
        unsigned code_page;
        unsigned char lead;
        int length;
    };
    for (const length_case& c : {length_case{932, 0x82, 2},    // Ｒ is 82 71
                                 length_case{932, 0x8E, 2},    // 参 is 8E 51
                                 length_case{932, 0xE0, 2},
                                 length_case{932, 0x71, 1},    // "q"
                                 length_case{932, 0xB1, 1},    // half-width katakana
                                 length_case{932, 0xA0, 1},
                                 length_case{936, 0x81, 2},
                                 length_case{437, 0x82, 1},    // é
                                 length_case{65001, 0xE3, 3},  // あ is E3 81 82
                                 length_case{65001, 0x81, 1}}) {
        EXPECT_EQ(code_page_character_length(c.code_page, c.lead), c.length)
            << "code page " << c.code_page << ", lead " << int{c.lead};
    }
}

TEST(KeyCharacters, ACharacterTheCodePageLacksBecomesNoLetter) {
    struct conversion_case {
        std::wstring typed;
        unsigned code_page;
        std::string bytes;
    };
    for (const conversion_case& c : {conversion_case{L"\xFF51", 437, "?"},  // full-width ｑ, no "q"
                                     conversion_case{L"\xFF31", 437, "?"},  // full-width Ｑ, no "Q"
                                     conversion_case{L"\xFF51", 932, "\x82\x91"},
                                     conversion_case{L"\xFF32", 932, "\x82\x71"},  // Ｒ
                                     conversion_case{L"\x00E9", 437, "\x82"},       // é
                                     conversion_case{L"q", 437, "q"},
                                     conversion_case{L"\x3042", 65001, "\xE3\x81\x82"}}) {
        EXPECT_EQ(utf16_to_code_page(c.typed, c.code_page), c.bytes) << "code page " << c.code_page;
    }
}

}  // namespace
