#include "console/windows/text_output.h"

#include <windows.h>

#include <string>

#include "console/console.h"
#include "console/text_format.h"
#include "console/windows/text_encoding.h"

namespace {

void write_console(HANDLE console, std::wstring_view text) {
    while (!text.empty()) {
        DWORD written = 0;
        if (!WriteConsoleW(console, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) || written == 0) return;
        text.remove_prefix(written);
    }
}

void write_bytes(HANDLE file, std::string_view bytes) {
    while (!bytes.empty()) {
        DWORD written = 0;
        if (!WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) || written == 0) return;
        bytes.remove_prefix(written);
    }
}

// The handle is looked up on every write, so a redirection made while the
// program runs is followed.
void write_to(DWORD standard_handle, std::string_view text) {
    HANDLE out = GetStdHandle(standard_handle);
    if (out == INVALID_HANDLE_VALUE || out == nullptr) return;
    DWORD mode = 0;
    if (GetConsoleMode(out, &mode)) {
        write_console(out, utf8_to_utf16(text));
    } else {
        write_bytes(out, redirected_output_bytes(text));
    }
}

}  // namespace

void write_to_standard_output(std::string_view text) { write_to(STD_OUTPUT_HANDLE, text); }
void write_to_standard_error(std::string_view text) { write_to(STD_ERROR_HANDLE, text); }

void write_text(const char* text) { write_to_standard_output(text); }

void write_line(const char* text) {
    std::string line = text;
    line += '\n';
    write_to_standard_output(line);
}

void write_format(const char* format, const char* text) { write_to_standard_output(fill_format(format, text)); }
