// read_token: standard input a line at a time, in the console's line mode with echo.
#include "console/windows/standard_input.h"

#include <windows.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/token_reader.h"
#include "console/windows/console_keyboard.h"
#include "console/windows/pure/line_read.h"
#include "console/windows/text_encoding.h"

namespace {

token_input standard_input;

// A line of the console, read as characters, which tell a Ctrl+C that ended
// the read from a true end of input (as bytes, both give nothing). Each read
// asks for no more characters than fit in the kept line in any code page (at
// most three bytes each), so the line is cut only at a character's end.
bool read_console_line(HANDLE input, std::string& line) {
    constexpr std::size_t most_bytes_per_character = 3;
    wchar_t buffer[1024];
    for (;;) {
        const std::size_t room = (longest_kept_line - line.size()) / most_bytes_per_character;
        if (room == 0) {
            line.assign(1, '\0');
            return true;
        }
        const DWORD wanted = static_cast<DWORD>(std::min(room, std::size(buffer)));
        DWORD got = 0;
        SetLastError(ERROR_SUCCESS);  // a read that succeeds leaves the error as it was
        const BOOL succeeded = ReadConsoleW(input, buffer, wanted, &got, nullptr);
        switch (console_line_outcome(succeeded != FALSE, got, GetLastError())) {
            case line_read_outcome::ctrl_c: end_as_ctrl_c_does();
            case line_read_outcome::end_of_input: return !line.empty();
            case line_read_outcome::line: break;
        }
        line += utf16_to_code_page(std::wstring_view(buffer, got), GetConsoleCP());
        if (!line.empty() && line.back() == '\n') return true;
    }
}

bool in_long_line = false;  // the rest of an over-long line comes first

bool read_standard_input_byte(char& byte) {
    DWORD got = 0;
    return ReadFile(GetStdHandle(STD_INPUT_HANDLE), &byte, 1, &got, nullptr) && got == 1;
}

// Never reads past the end of the line, so whatever follows stays for the
// commands that share standard input: the console gives one line at a time,
// and redirected input is read byte by byte up to LF. A line longer than
// longest_kept_line bytes is thrown away through its line break.
bool read_standard_line(std::string& line) {
    HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    if (input == INVALID_HANDLE_VALUE || input == nullptr) return false;
    line.clear();
    DWORD mode = 0;
    if (GetConsoleMode(input, &mode)) return read_console_line(input, line);
    if (in_long_line) {
        in_long_line = skip_long_line(line, read_standard_input_byte);
        return true;
    }
    for (char byte = 0; byte != '\n';) {
        if (line.size() == longest_kept_line) {
            in_long_line = skip_long_line(line, read_standard_input_byte);
            return true;
        }
        if (!read_standard_input_byte(byte)) return !line.empty();
        line += byte;
    }
    return true;
}

}  // namespace

bool read_token(std::string& address) {
    // The console's line editing and echo, whatever mode it was found in;
    // Ctrl+C at the prompt ends the program, by the system's handling or,
    // where the read returns first, by the program itself.
    use_tool_mode();
    const bool found = next_token(standard_input, read_standard_line, address);
    use_key_mode();
    return found;
}

void drop_typed_line() {
    drop_rest_of_line(standard_input);
}
