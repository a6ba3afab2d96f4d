#include "console/windows/text_output.h"

#include <windows.h>

#include <string>

#include "console/console.h"
#include "console/text_format.h"
#include "console/windows/text_encoding.h"

namespace {

// False, having written nothing, when the handle is no console.
bool write_console(HANDLE console, std::wstring_view text) {
    bool first = true;
    while (!text.empty()) {
        DWORD written = 0;
        if (!WriteConsoleW(console, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) || written == 0) {
            return !first;
        }
        first = false;
        text.remove_prefix(written);
    }
    return true;
}

void write_bytes(HANDLE file, std::string_view bytes) {
    while (!bytes.empty()) {
        DWORD written = 0;
        if (!WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) || written == 0) return;
        bytes.remove_prefix(written);
    }
}

// The handle is looked up on every write, so a redirection made while the
// program runs is followed. Written to as a console first, without asking
// whether it is one: under Wine every question to the console costs as much
// as the write.
void write_to(DWORD standard_handle, std::string_view text) {
    HANDLE out = GetStdHandle(standard_handle);
    if (out == INVALID_HANDLE_VALUE || out == nullptr || text.empty()) return;
    if (!write_console(out, utf8_to_utf16(text))) write_bytes(out, redirected_output_bytes(text));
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

void write_error_line(const char* text) { write_to_standard_error(std::string(text) + "\n"); }
