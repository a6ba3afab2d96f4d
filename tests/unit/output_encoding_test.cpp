// The encoding texts are written in, from the codeset the locale names.
#include <gtest/gtest.h>

#include "console/posix/pure/output_encoding.h"

namespace {

// Checks the functions that settle the encoding of written text from the locale: which variable
// names the locale, whether that name alone implies UTF-8, which codeset to convert to, and what
// kind of encoding a codeset is. An empty codeset stands for UTF-8 without conversion, both as
// output_codeset's result and as encoding_of_codeset's argument.
TEST(OutputCodeset, Utf8AndAsciiLocalesWriteUtf8Unchanged) {
    for (const char* codeset : {"UTF-8", "utf8", "Utf_8", "ANSI_X3.4-1968", "ASCII", "US-ASCII", ""}) {
        // Case and separators do not matter, so "Utf_8" counts as UTF-8; ASCII names and an empty
        // one ask for no conversion either.
        EXPECT_EQ(output_codeset(codeset), "") << codeset;
    }
}

TEST(OutputCodeset, OtherLocalesConvertToTheirOwnCodeset) {
    for (const char* codeset : {"EUC-JP", "SHIFT_JIS", "CP932", "ISO-8859-1", "UTF-16"}) {
        EXPECT_EQ(output_codeset(codeset), codeset);
    }
}

// The first value that is neither null nor empty wins, so "C" in LC_ALL hides a Japanese LC_CTYPE
// and LANG. With none set the result is empty.
TEST(CtypeLocaleName, LcAllThenLcCtypeThenLang) {
    const struct {
        const char* lc_all;
        const char* lc_ctype;
        const char* lang;
        const char* expected;
    } cases[] = {
        {nullptr, nullptr, nullptr, ""},
        {nullptr, nullptr, "ja_JP.UTF-8", "ja_JP.UTF-8"},
        {nullptr, "ja_JP.eucJP", "ja_JP.UTF-8", "ja_JP.eucJP"},
        {"C", "ja_JP.eucJP", "ja_JP.UTF-8", "C"},
        {"", "", "ja_JP.SJIS", "ja_JP.SJIS"},  // empty counts as not set
    };
    for (const auto& c : cases) EXPECT_EQ(ctype_locale_name(c.lc_all, c.lc_ctype, c.lang), c.expected) << c.expected;
}

// A codeset after the dot must be UTF-8 exactly, though a modifier such as "@euro" may follow it.
// False only means that the name does not settle the matter, as with a path that happens to end in
// ".UTF-8".
TEST(LocaleNameImpliesUtf8, OnlyNamesThatSettleIt) {
    const struct {
        const char* name;
        bool expected;
    } cases[] = {
        {"", true},
        {"C", true},
        {"POSIX", true},
        {"C.UTF-8", true},
        {"ja_JP.utf8", true},
        {"de_DE.UTF-8@euro", true},
        {"ja_JP.eucJP", false},
        {"ja_JP.SJIS", false},
        {"ja_JP", false},            // the system's default codeset for it: EUC-JP
        {"japanese", false},         // an alias
        {"ja_JP.UTF-8x", false},
        {"/opt/locales/ja.UTF-8", false},  // a locale file decides
    };
    for (const auto& c : cases) EXPECT_EQ(locale_name_implies_utf8(c.name), c.expected) << c.name;
}

// Spellings of one codeset share a result, as "EUC-JP" and "eucJP" do, and CP932 is treated as
// Shift_JIS.
TEST(EncodingOfCodeset, NamesAsLocalesGiveThem) {
    const struct {
        const char* codeset;
        character_encoding expected;
    } cases[] = {
        {"", character_encoding::utf8},
        {"UTF-8", character_encoding::utf8},
        {"SHIFT_JIS", character_encoding::shift_jis},
        {"SJIS", character_encoding::shift_jis},
        {"CP932", character_encoding::shift_jis},
        {"EUC-JP", character_encoding::euc},
        {"eucJP", character_encoding::euc},
        {"BIG5", character_encoding::double_byte},
        {"ISO-8859-1", character_encoding::single_byte},
    };
    for (const auto& c : cases) EXPECT_EQ(encoding_of_codeset(c.codeset), c.expected) << c.codeset;
}

}  // namespace
