// read_token: standard input a line at a time, in the console's line mode with echo.
#include "console/windows/standard_input.h"

#include <windows.h>

#include <algorithm>
#include <string>

#include "console/console.h"
#include "console/token_reader.h"
#include "console/windows/console_keyboard.h"

namespace {

token_input standard_input;

// Never reads past the end of the line, so whatever follows stays for the
// commands that share standard input: a console's ReadFile gives one line at
// a time, and redirected input is read byte by byte up to LF. A line ends at
// longest_kept_line bytes, as a word no address check lets pass: a NUL; the
// rest of it is the next prompt's line.
bool read_standard_line(std::string& line) {
    HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    if (input == INVALID_HANDLE_VALUE || input == nullptr) return false;
    DWORD mode = 0;
    char buffer[1024];
    const DWORD chunk = GetConsoleMode(input, &mode) ? sizeof buffer : 1;
    line.clear();
    for (;;) {
        if (line.size() == longest_kept_line) {
            line.assign(1, '\0');
            return true;
        }
        const DWORD wanted = std::min(chunk, static_cast<DWORD>(longest_kept_line - line.size()));
        DWORD got = 0;
        if (!ReadFile(input, buffer, wanted, &got, nullptr) || got == 0) return !line.empty();
        line.append(buffer, got);
        if (line.back() == '\n') return true;
    }
}

}  // namespace

bool read_token(std::string& address) {
    // The console's line editing and echo, whatever mode it was found in;
    // Ctrl+C at the prompt ends the program.
    use_tool_mode();
    const bool found = next_token(standard_input, read_standard_line, address);
    use_key_mode();
    return found;
}

void drop_typed_line() {
    drop_rest_of_line(standard_input);
}
