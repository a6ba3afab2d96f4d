// read_token: standard input a line at a time, in the console's line mode with echo.
#include "console/windows/standard_input.h"

#include <windows.h>

#include <iterator>
#include <string>

#include "console/console.h"
#include "console/token_reader.h"
#include "console/windows/console_keyboard.h"
#include "console/windows/pure/line_read.h"
#include "console/windows/text_encoding.h"

namespace {

token_input standard_input;

bool in_long_line = false;  // the rest of a line longer than a prompt's bound comes first

// The first half of a character outside the Basic Multilingual Plane that
// ended a read, converted with the second half.
wchar_t pending_high_surrogate = 0;

// A part of the console's line, read as characters, which tell a Ctrl+C that
// ended the read from a true end of input (as bytes, both give nothing).
bool read_console_text(std::string& text) {
    wchar_t buffer[1024];
    DWORD got = 0;
    SetLastError(ERROR_SUCCESS);  // a read that succeeds leaves the error as it was
    const BOOL succeeded =
        ReadConsoleW(GetStdHandle(STD_INPUT_HANDLE), buffer, static_cast<DWORD>(std::size(buffer)), &got, nullptr);
    switch (console_line_outcome(succeeded != FALSE, got, GetLastError())) {
        case line_read_outcome::ctrl_c: end_as_ctrl_c_does();
        case line_read_outcome::end_of_input: return false;
        case line_read_outcome::line: break;
    }
    std::wstring characters;
    if (pending_high_surrogate != 0) characters += pending_high_surrogate;
    characters.append(buffer, got);
    pending_high_surrogate = 0;
    if (IS_HIGH_SURROGATE(characters.back())) {
        pending_high_surrogate = characters.back();
        characters.pop_back();
    }
    text += utf16_to_code_page(characters, GetConsoleCP());
    return true;
}

bool read_standard_input_byte(std::string& text) {
    char byte = 0;
    DWORD got = 0;
    if (!ReadFile(GetStdHandle(STD_INPUT_HANDLE), &byte, 1, &got, nullptr) || got != 1) return false;
    text += byte;
    return true;
}

// Never reads past the end of the line, so whatever follows stays for the
// commands that share standard input: the console gives one line at a time,
// and redirected input is read byte by byte up to LF.
bool read_standard_line(std::string& line) {
    HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    if (input == INVALID_HANDLE_VALUE || input == nullptr) return false;
    DWORD mode = 0;
    return read_first_word(line, in_long_line, GetConsoleMode(input, &mode) ? read_console_text : read_standard_input_byte);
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
