// Tokens from line-delivered input: blank lines, the rest of a line, Ctrl+Z and end of input.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "console/token_reader.h"
#include "support/case_names.h"

namespace {

using case_printing::PrintTo;  // NOLINT(misc-unused-using-decls): GoogleTest finds it by the case type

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

// Lines of any length, as a stream gives them byte by byte, at one prompt
// after another: each prompt takes the first word of its line and no byte
// of the line's rest is ever a later word; nothing is read past the line's
// break, which is not counted in the bound.
std::string stream_bytes;
std::size_t stream_taken = 0;
bool next_stream_byte(std::string& text) {
    if (stream_taken == stream_bytes.size()) return false;
    text += stream_bytes[stream_taken++];
    return true;
}

constexpr std::size_t bound = longest_line_at_a_prompt;
const std::string refused = std::string(1, '\0');  // the word a prompt gives where it found none in its bound

struct stream_case {
    const char* name;
    std::string bytes;
    std::vector<std::string> words;  // one a prompt, until the end of input
    std::size_t taken_at_first;      // bytes of the stream read by the first prompt
};

class FirstWordOfAStream : public testing::TestWithParam<stream_case> {};

TEST_P(FirstWordOfAStream, IsTheOnlyWordOfItsLine) {
    const stream_case& test = GetParam();
    stream_bytes = test.bytes;
    stream_taken = 0;
    token_input state;
    bool in_long_line = false;
    const line_source read_line = [&in_long_line](std::string& line) {
        return read_first_word(line, in_long_line, next_stream_byte);
    };
    std::vector<std::string> words;
    std::string word;
    for (int prompt = 0; prompt < 6; ++prompt) {
        const bool got = next_token(state, read_line, word);
        if (prompt == 0) {
            EXPECT_EQ(stream_taken, test.taken_at_first);
        }
        if (!got) break;
        words.push_back(word);
        drop_rest_of_line(state);
    }
    EXPECT_EQ(words, test.words);
    // Nothing after a 0x1A is read.
    const std::size_t ctrl_z = stream_bytes.find(end_of_file_byte);
    EXPECT_EQ(stream_taken, ctrl_z == std::string::npos ? stream_bytes.size() : ctrl_z + 1);
    EXPECT_FALSE(next_token(state, read_line, word)) << "the end of input stays";
}

const std::string loopback = "127.0.0.1";
const std::string line_of_bound = loopback + std::string(bound - loopback.size(), ' ');
INSTANTIATE_TEST_SUITE_P(
    Streams, FirstWordOfAStream,
    testing::Values(
        stream_case{"two_words", "  first second\r\nnext\n", {"first", "next"}, 16},
        stream_case{"blank_lines_before_the_word", "\n \t\r\n\v\f\nword\n", {"word"}, 13},
        stream_case{"the_word_then_5000_bytes", loopback + " " + std::string(5000, 'x') + "\nnext\n",
                    {loopback, "next"}, 5011},
        stream_case{"5000_blanks_then_the_word", std::string(5000, ' ') + loopback + "\nnext\n", {loopback, "next"},
                    5010},
        // The typed rest of an over-long word is never the next address.
        stream_case{"a_word_of_4200_bytes_then_an_address", std::string(4200, 'x') + " " + loopback + "\nnext\n",
                    {std::string(longest_kept_word, 'x'), "next"}, 4211},
        stream_case{"100000_bytes_then_a_line", std::string(100000, 'a') + "\n" + loopback + "\n",
                    {std::string(longest_kept_word, 'a'), loopback}, 100001},
        stream_case{"the_bound_with_lf", line_of_bound + "\nnext\n", {loopback, "next"}, bound + 1},
        stream_case{"the_bound_with_cr_lf", line_of_bound + "\r\nnext\n", {loopback, "next"}, bound + 2},
        stream_case{"a_cr_within_the_bound", line_of_bound.substr(0, bound - 1) + "\r\r\nnext\n", {loopback, "next"},
                    bound + 2},
        // One byte over: the prompt reads no further, the next one throws the rest away.
        stream_case{"one_byte_over_the_bound", line_of_bound + "#\r\nnext\n", {loopback, "next"}, bound + 1},
        stream_case{"a_cr_and_a_byte_over_the_bound", line_of_bound + "\r#\nnext\n", {loopback, "next"},
                    bound + 2},
        stream_case{"blanks_past_the_bound", std::string(bound + 1, ' ') + "\nnext\n", {refused, "next"},
                    bound + 1},
        stream_case{"a_line_that_never_ends", std::string(2 * bound + 2, '\0'),
                    {std::string(longest_kept_word, '\0'), refused}, bound + 1},
        stream_case{"a_last_line_without_line_break", "last", {"last"}, 4},
        stream_case{"a_ctrl_z_after_the_word", "ab cd\x1A" "ef\nnext\n", {"ab"}, 6},
        stream_case{"a_ctrl_z_in_the_word", "ab\x1A" "cd\nnext\n", {"ab"}, 3},
        stream_case{"a_ctrl_z_before_any_word", " \n \x1A" "ab\n", {}, 4},
        stream_case{"a_ctrl_z_past_the_bound", line_of_bound + "##\x1A" "ab\nnext\n", {loopback}, bound + 1}),
    by_case_name());

}  // namespace
