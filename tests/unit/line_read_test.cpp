// What a console read of the prompt's line means: a Ctrl+C that ended it, a
// true end of input, or a line, a Ctrl+Z line included, which the token
// reader then ends the input at.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "console/token_reader.h"
#include "console/windows/pure/line_read.h"

namespace {

constexpr unsigned long no_error = 0;
constexpr unsigned long error_invalid_handle = 6;
constexpr unsigned long error_broken_pipe = 109;

struct read_case {
    const char* name;
    bool succeeded;
    std::string_view characters;  // what the read gave
    unsigned long last_error;
    line_read_outcome expected;
    bool token_found;  // for a line: whether the token reader finds a word in it
};

constexpr read_case read_cases[] = {
    {"ctrl c at an empty prompt", true, "", error_operation_aborted, line_read_outcome::ctrl_c, false},
    {"ctrl c with the read failing", false, "", error_operation_aborted, line_read_outcome::ctrl_c, false},
    {"true end of input: nothing and no error", true, "", no_error, line_read_outcome::end_of_input, false},
    {"the console gone", false, "", error_invalid_handle, line_read_outcome::end_of_input, false},
    {"the input pipe closed", false, "", error_broken_pipe, line_read_outcome::end_of_input, false},
    {"a typed line", true, "127.0.0.1\r\n", no_error, line_read_outcome::line, true},
    {"a ctrl z line ends the input, no ctrl c", true, "\x1a\r\n", no_error, line_read_outcome::line, false},
    {"a ctrl z after a word keeps the word", true, "host\x1a\r\n", no_error, line_read_outcome::line, true},
    {"characters came, whatever error is left", true, "host\r\n", error_operation_aborted, line_read_outcome::line, true},
};

TEST(ConsoleLineRead, EachReadResultMeansOneOutcome) {
    for (const read_case& read : read_cases) {
        SCOPED_TRACE(read.name);
        const line_read_outcome outcome =
            console_line_outcome(read.succeeded, static_cast<unsigned long>(read.characters.size()), read.last_error);
        EXPECT_EQ(outcome, read.expected);
        if (outcome != line_read_outcome::line) continue;
        token_input input;
        bool delivered = false;
        std::string token;
        const bool found = next_token(input,
                                      [&](std::string& line) {
                                          if (delivered) return false;
                                          delivered = true;
                                          line = read.characters;
                                          return true;
                                      },
                                      token);
        EXPECT_EQ(found, read.token_found) << token;
    }
}

}  // namespace
