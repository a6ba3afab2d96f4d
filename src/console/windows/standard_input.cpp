// read_token: standard input a line at a time, in the console's line mode with echo.
#include "console/windows/standard_input.h"

#include <windows.h>

#include <string>

#include "console/console.h"
#include "console/token_reader.h"
#include "console/windows/console_keyboard.h"

namespace {

token_input standard_input;

// Never reads past the end of the line, so whatever follows stays for the
// commands that share standard input: a console's ReadFile gives one line at
// a time, and redirected input is read byte by byte up to LF.
bool read_standard_line(std::string& line) {
    HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    if (input == INVALID_HANDLE_VALUE || input == nullptr) return false;
    DWORD mode = 0;
    const DWORD chunk = GetConsoleMode(input, &mode) ? 1024 : 1;
    char buffer[1024];
    line.clear();
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(input, buffer, chunk, &got, nullptr) || got == 0) return !line.empty();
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
