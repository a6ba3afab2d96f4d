#include "console/posix/line_input.h"

#include <unistd.h>

#include <string>

#include "console/console.h"
#include "console/posix/system_calls.h"
#include "console/posix/terminal.h"
#include "console/posix/text_output.h"
#include "console/token_reader.h"

namespace {

token_input typed;

// On a terminal the user types a line as the terminal was found: with echo
// and line editing. In that mode one read gives one line.
bool read_terminal_line(std::string& line) {
    char buffer[4096];
    use_terminal_mode(terminal_mode::found);
    const ssize_t got = retry_on_interrupt([&] { return ::read(STDIN_FILENO, buffer, sizeof buffer); });
    use_terminal_mode(terminal_mode::key);
    if (got <= 0) return false;
    line.assign(buffer, static_cast<std::size_t>(got));
    return true;
}

// From a pipe or a file, byte by byte, so nothing past the line is consumed.
bool read_stream_line(std::string& line) {
    line.clear();
    for (char byte = 0; byte != '\n';) {
        if (retry_on_interrupt([&] { return ::read(STDIN_FILENO, &byte, 1); }) != 1) return !line.empty();
        line += byte;
    }
    return true;
}

}  // namespace

bool read_token(std::string& address) {
    send_held_output();
    const bool terminal = ::isatty(STDIN_FILENO) == 1;
    return next_token(typed, terminal ? read_terminal_line : read_stream_line, address);
}

void drop_typed_line() { drop_rest_of_line(typed); }
