#include "console/posix/line_input.h"

#include <unistd.h>

#include <csignal>
#include <string>

#include "console/console.h"
#include "console/posix/pure/line_editor.h"
#include "console/posix/system_calls.h"
#include "console/posix/terminal.h"
#include "console/posix/text_output.h"
#include "console/token_reader.h"

namespace {

constexpr char end_of_file_byte = 0x1A;

token_input typed;
line_history earlier_lines;  // for Up and Down, as long as the program runs
bool prompt_ended = false;   // Ctrl+D: this prompt has no line, a later one may

// On the terminal the prompt edits its line itself, from the keys as
// read_key gives them (escape sequences whole), and echoes what it keeps.
bool read_terminal_line(std::string& line) {
    line_editor editor;
    editor.encoding = terminal_encoding();
    std::string echo;
    for (;;) {
        echo.clear();
        const line_outcome outcome = edit_line(editor, earlier_lines, read_key(), echo);
        write_to_terminal(echo);
        switch (outcome) {
        case line_outcome::editing:
            continue;
        case line_outcome::delivered:
            line = line_text(editor) + '\n';
            return true;
        case line_outcome::input_ended:
            line = line_text(editor) + end_of_file_byte;
            return true;
        case line_outcome::prompt_ended:
            prompt_ended = true;
            return false;
        case line_outcome::interrupted:
            // The terminal was found without signal keys: Ctrl+C still ends
            // the program at the prompt. Ignored, it ends the prompt only.
            ::raise(SIGINT);
            // cppcheck-suppress unreachableCode ; raise returns when SIGINT is ignored
            prompt_ended = true;
            return false;
        }
    }
}

// From a pipe or a file, byte by byte, so nothing past the line is consumed.
// A line ends at longest_kept_line bytes, bounded in time as in memory
// (/dev/zero has no line break), as a word no address check lets pass: a
// NUL; the rest of it is the next prompt's line. A 0x1A ends the reading at
// once, as nothing after it counts.
bool read_stream_line(std::string& line) {
    line.clear();
    for (char byte = 0; byte != '\n' && byte != end_of_file_byte;) {
        if (line.size() == longest_kept_line) {
            line.assign(1, '\0');
            return true;
        }
        if (read_waiting(STDIN_FILENO, &byte, 1) != 1) return !line.empty();
        line += byte;
    }
    return true;
}

bool standard_input_is_the_terminal() { return ::isatty(STDIN_FILENO) == 1 && is_the_terminal(STDIN_FILENO); }

}  // namespace

bool read_token(std::string& address) {
    // While the prompt waits, keys are neither echoed nor cooked by the
    // terminal, and Ctrl+C ends the program.
    use_terminal_mode(terminal_mode::tool);
    prompt_ended = false;
    const bool got = next_token(typed, standard_input_is_the_terminal() ? read_terminal_line : read_stream_line, address);
    if (prompt_ended) typed.closed = false;  // only a 0x1A or the real end closes the input
    use_terminal_mode(terminal_mode::key);
    return got;
}

void drop_typed_line() { drop_rest_of_line(typed); }
