// Texts converted for terminals whose locale is not UTF-8.
#include <gtest/gtest.h>

#include "console/posix/iconv_text.h"

namespace {

struct conversion_case {
    const char* codeset;
    std::string utf8;
    std::string expected;
};

// A failure names the case, not its bytes.
void PrintTo(const conversion_case& test, std::ostream* out) {
    *out << testing::PrintToString(test.utf8) << " in " << test.codeset;
}

class ConvertText : public testing::TestWithParam<conversion_case> {};

TEST_P(ConvertText, GivesTheExactBytes) {
    const conversion_case& c = GetParam();
    SCOPED_TRACE(c.codeset);
    iconv_t conversion = open_conversion_from_utf8(c.codeset);
    ASSERT_NE(conversion, no_conversion) << c.codeset;
    EXPECT_EQ(convert_text(conversion, c.utf8), c.expected);
    // The conversion keeps no state from one text to the next.
    EXPECT_EQ(convert_text(conversion, c.utf8), c.expected);
    iconv_close(conversion);
}

INSTANTIATE_TEST_SUITE_P(
    Codesets, ConvertText,
    testing::Values(
        conversion_case{"SHIFT_JIS", "ネトミル（↑", "\x83\x6c\x83\x67\x83\x7e\x83\x8b\x81\x69\x81\xaa"},
        conversion_case{"EUC-JP", "ネトミル（↑", "\xa5\xcd\xa5\xc8\xa5\xdf\xa5\xeb\xa1\xca\xa2\xac"},
        conversion_case{"CP932", "(*)PING\n", "(*)PING\n"},
        conversion_case{"EUC-JP", "", ""},
        // Characters the codeset lacks, and broken UTF-8, become "?".
        conversion_case{"ISO-8859-1", "aネb", "a?b"},
        conversion_case{"SHIFT_JIS", "x\xe3\x83y", "x??y"},
        // A stateful codeset ends each text in its initial state.
        conversion_case{"ISO-2022-JP", "ネa", "\x1b$B%M\x1b(Ba"}));

TEST(ConvertText, LongTextsGrowTheOutput) {
    iconv_t conversion = open_conversion_from_utf8("EUC-JP");
    ASSERT_NE(conversion, no_conversion);
    std::string text;
    std::string expected;
    for (int i = 0; i < 1000; ++i) {
        text += "-ネ";
        expected += "-\xa5\xcd";
    }
    EXPECT_EQ(convert_text(conversion, text), expected);
    iconv_close(conversion);
}

TEST(ConvertText, UnknownCodesetsCannotBeOpened) {
    EXPECT_EQ(open_conversion_from_utf8("NO-SUCH-CODESET"), no_conversion);
}

}  // namespace
