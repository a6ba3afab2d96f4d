// Output text forms that no console is needed for: the "%s" of a format,
// pieces between separators and CR LF line breaks.
#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "console/line_breaks.h"
#include "console/text_format.h"

namespace {

TEST(TextForms, FillFormatReplacesOnlyTheFirstPlaceholder) {
    EXPECT_EQ(fill_format("「%s」を実行しました。\n", "ping 127.0.0.1"), "「ping 127.0.0.1」を実行しました。\n");
    EXPECT_EQ(fill_format("%s and %s", "a"), "a and %s");
    EXPECT_EQ(fill_format("no placeholder", "a"), "no placeholder");
    // The text is taken as it is, even when it holds a placeholder itself.
    EXPECT_EQ(fill_format("[%s]", "%s%d"), "[%s%d]");
}

TEST(TextForms, SplitAtGivesThePiecesBetweenSeparators) {
    struct case_row {
        std::string_view text;
        std::string_view separator;
        std::vector<std::string_view> pieces;
    };
    const case_row cases[] = {
        {"a; b", "; ", {"a", "b"}},
        {"/bin:/usr/bin", ":", {"/bin", "/usr/bin"}},
        {":a::", ":", {"", "a", "", ""}},
        {"no separator", ";", {"no separator"}},
        {"", ":", {""}},
        // An empty separator separates nothing, and the split still ends.
        {"abc", "", {"abc"}},
        {"", "", {""}},
    };
    for (const case_row& row : cases) {
        SCOPED_TRACE(testing::Message() << "\"" << row.text << "\" at \"" << row.separator << "\"");
        EXPECT_EQ(split_at(row.text, row.separator), row.pieces);
    }
}

TEST(TextForms, EveryLineFeedBecomesCarriageReturnLineFeed) {
    struct case_row {
        std::string text;
        std::string expected;
    };
    const case_row rows[] = {
        {"", ""},
        {"no break", "no break"},
        {"\n", "\r\n"},
        {"a\nb\n", "a\r\nb\r\n"},
        {"\n\n", "\r\n\r\n"},
        // No other byte is changed: a CR stays, and so do Shift_JIS bytes.
        {"a\rb\r\n", "a\rb\r\r\n"},
        {std::string("\x82\xa0\x0a\x00z", 5), std::string("\x82\xa0\x0d\x0a\x00z", 6)},
    };
    for (const case_row& row : rows) EXPECT_EQ(crlf_line_breaks(row.text), row.expected) << row.text;
}

}  // namespace
