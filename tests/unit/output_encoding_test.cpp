// The encoding texts are written in, from the codeset the locale names.
#include <gtest/gtest.h>

#include "console/output_encoding.h"

namespace {

TEST(OutputCodeset, Utf8AndAsciiLocalesWriteUtf8Unchanged) {
    for (const char* codeset : {"UTF-8", "utf8", "Utf_8", "ANSI_X3.4-1968", "ASCII", "US-ASCII", ""}) {
        EXPECT_EQ(output_codeset(codeset), "") << codeset;
    }
}

TEST(OutputCodeset, OtherLocalesConvertToTheirOwnCodeset) {
    for (const char* codeset : {"EUC-JP", "SHIFT_JIS", "CP932", "ISO-8859-1", "UTF-16"}) {
        EXPECT_EQ(output_codeset(codeset), codeset);
    }
}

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

TEST(WrittenAsUtf8ByName, OnlyNamesThatSettleIt) {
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
    for (const auto& c : cases) EXPECT_EQ(written_as_utf8_by_name(c.name), c.expected) << c.name;
}

}  // namespace
