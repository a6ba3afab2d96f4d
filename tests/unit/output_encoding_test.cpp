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

}  // namespace
