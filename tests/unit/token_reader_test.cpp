// Tokens from line-delivered input: blank lines, the rest of a line, Ctrl+Z and end of input.
#include <gtest/gtest.h>

#include <deque>

#include "console/token_reader.h"
#include "support/case_names.h"

namespace {

// Hands out the queued lines one by one in place of a real input. Each source() call makes a new
// callable over the same queue, so a test can pass a fresh one to every next_token call and still
// go on where it stopped. The callable holds this, so the fixture must outlive it.
struct lines_fixture {
    std::deque<std::string> lines;
    int reads = 0;
    line_source source() {
        return [this](std::string& line) {
            // Counted before the empty check, so a read that finds the end of input counts too.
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
    // Without this the next token would be "second", from the rest still held in state.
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
    // Three blank lines and the one with the word.
    EXPECT_EQ(input.reads, 4);
}

TEST(TokenReader, HighBytesAreNeverWhiteSpace) {
    // The full-width space and Japanese letters belong to the token.
    lines_fixture input{{"\xe3\x80\x80\xe3\x81\x82 b\n"}};
    token_input state;
    std::string address;
    ASSERT_TRUE(next_token(state, input.source(), address));
    EXPECT_EQ(address, "\xe3\x80\x80\xe3\x81\x82");
    // As Latin-1 these bytes are the next-line control and the no-break space, which some locales'
    // isspace accepts.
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
    // The blank line and the failed read, both from the first call; the second call must not ask
    // the source again, though "late" is waiting.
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
    // The bound ends the loop even if the input never closes; no case expects more than two
    // tokens.
    for (int i = 0; i < 5 && next_token(state, input.source(), address); ++i) tokens.push_back(address);
    EXPECT_EQ(tokens, c.tokens);
    EXPECT_TRUE(state.closed);
    EXPECT_FALSE(next_token(state, input.source(), address));
}

// In "inside_word" the literal is split after \x1a, as the hex escape would otherwise take "cd" as
// further digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, TokenReaderCtrlZ,
    testing::Values(ctrl_z_case{"alone", {"\x1a\n", "after\n"}, {}},
                    ctrl_z_case{"after_word", {"abc\x1a\n", "after\n"}, {"abc"}},
                    ctrl_z_case{"inside_word", {"ab\x1a" "cd\n", "after\n"}, {"ab"}},
                    ctrl_z_case{"after_two_words", {"a b\x1a\n"}, {"a", "b"}},
                    ctrl_z_case{"after_blank_lines", {"\n", "  \x1a", "after\n"}, {}}),
    by_case_name());

}  // namespace
