// Tokens from line-delivered input: blank lines, the rest of a line, Ctrl+Z and end of input.
#include <gtest/gtest.h>

#include <deque>

#include "console/token_reader.h"
#include "support/case_names.h"

namespace {

using case_printing::PrintTo;  // NOLINT(misc-unused-using-decls): GoogleTest finds it by the case type

struct lines_fixture {
    std::deque<std::string> lines;
    int reads = 0;
    line_source source() {
        return [this](std::string& line) {
            ++reads;
            if (lines.empty()) return false;
            line = lines.front();
            lines.pop_front();
            return true;
        };
    }
};

TEST(TokenReader, TakesTheFirstWordAndKeepsTheRestOfItsLine) {
    lines_fixture input{{"  host.example.com  second word\n", "next\n"}};
    token_input state;
    std::string address;
    ASSERT_TRUE(next_token(state, input.source(), address));
    EXPECT_EQ(address, "host.example.com");
    EXPECT_EQ(state.line, "  second word\n");
    EXPECT_EQ(input.reads, 1);
    drop_rest_of_line(state);
    ASSERT_TRUE(next_token(state, input.source(), address));
    EXPECT_EQ(address, "next");
}

TEST(TokenReader, SkipsBlankLinesUntilAWordComes) {
    lines_fixture input{{"\n", " \t\r\n", "\v\f\n", "x\n"}};
    token_input state;
    std::string address;
    ASSERT_TRUE(next_token(state, input.source(), address));
    EXPECT_EQ(address, "x");
    EXPECT_EQ(input.reads, 4);
}

TEST(TokenReader, HighBytesAreNeverWhiteSpace) {
    // The full-width space and Japanese letters belong to the token.
    lines_fixture input{{"\xe3\x80\x80\xe3\x81\x82 b\n"}};
    token_input state;
    std::string address;
    ASSERT_TRUE(next_token(state, input.source(), address));
    EXPECT_EQ(address, "\xe3\x80\x80\xe3\x81\x82");
    EXPECT_FALSE(is_token_space('\x85'));
    EXPECT_FALSE(is_token_space('\xa0'));
}

TEST(TokenReader, EndOfInputIsReportedAndSticky) {
    lines_fixture input{{" \n"}};
    token_input state;
    std::string address = "unchanged";
    EXPECT_FALSE(next_token(state, input.source(), address));
    EXPECT_EQ(address, "unchanged");
    input.lines.push_back("late\n");
    EXPECT_FALSE(next_token(state, input.source(), address));
    EXPECT_EQ(input.reads, 2);
    EXPECT_EQ(address, "unchanged");
}

TEST(TokenReader, ALastLineWithoutLineBreakStillGivesItsToken) {
    lines_fixture input{{"last"}};
    token_input state;
    std::string address;
    ASSERT_TRUE(next_token(state, input.source(), address));
    EXPECT_EQ(address, "last");
    EXPECT_FALSE(next_token(state, input.source(), address));
}

struct ctrl_z_case {
    const char* name;
    std::vector<std::string> lines;
    std::vector<std::string> tokens;
};

class TokenReaderCtrlZ : public testing::TestWithParam<ctrl_z_case> {};

TEST_P(TokenReaderCtrlZ, BytesBeforeItCountAndNothingAfterIt) {
    const ctrl_z_case& c = GetParam();
    lines_fixture input{{c.lines.begin(), c.lines.end()}};
    token_input state;
    std::vector<std::string> tokens;
    std::string address;
    for (int i = 0; i < 5 && next_token(state, input.source(), address); ++i) tokens.push_back(address);
    EXPECT_EQ(tokens, c.tokens);
    EXPECT_TRUE(state.closed);
    EXPECT_FALSE(next_token(state, input.source(), address));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TokenReaderCtrlZ,
    testing::Values(ctrl_z_case{"alone", {"\x1a\n", "after\n"}, {}},
                    ctrl_z_case{"after_word", {"abc\x1a\n", "after\n"}, {"abc"}},
                    ctrl_z_case{"inside_word", {"ab\x1a" "cd\n", "after\n"}, {"ab"}},
                    ctrl_z_case{"after_two_words", {"a b\x1a\n"}, {"a", "b"}},
                    ctrl_z_case{"after_blank_lines", {"\n", "  \x1a", "after\n"}, {}}),
    by_case_name());

// The rest of an over-long line, as a stream gives it byte by byte: thrown
// away through its line break and no further, the line left as a NUL (and a
// 0x1A, which still ends the input); bounded at one prompt.
std::string stream_rest;
std::size_t stream_taken = 0;
bool next_stream_byte(char& byte) {
    if (stream_taken == stream_rest.size()) return false;
    byte = stream_rest[stream_taken++];
    return true;
}

struct long_line_case {
    const char* name;
    std::string rest;   // what follows the kept bytes
    std::string line;   // the line given for it
    std::size_t taken;  // bytes of the stream read
    bool goes_on;       // the line continues past what was thrown away
};

class SkipLongLine : public testing::TestWithParam<long_line_case> {};

TEST_P(SkipLongLine, ThrowsTheRestAwayThroughItsLineBreak) {
    const long_line_case& test = GetParam();
    stream_rest = test.rest;
    stream_taken = 0;
    std::string line = "kept bytes";
    EXPECT_EQ(skip_long_line(line, next_stream_byte), test.goes_on);
    EXPECT_EQ(line, test.line);
    EXPECT_EQ(stream_taken, test.taken);
}

const std::string rest_with_address = "xxxxxxxxxx.example.com trailing\r\n";
INSTANTIATE_TEST_SUITE_P(
    Streams, SkipLongLine,
    testing::Values(
        long_line_case{"a_line_break", rest_with_address + "next\n", std::string(1, '\0'), rest_with_address.size(), false},
        long_line_case{"the_end_of_input", "tail", std::string(1, '\0'), 4, false},
        long_line_case{"a_ctrl_z", "ab\x1A" "cd\n", std::string(1, '\0') + "\x1A", 3, false},
        long_line_case{"no_line_break_within_the_bound", std::string(longest_skip_at_a_prompt + 5, '#'),
                       std::string(1, '\0'), longest_skip_at_a_prompt, true}),
    by_case_name());

}  // namespace
