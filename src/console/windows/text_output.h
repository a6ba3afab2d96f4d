// Writing UTF-8 text to a standard handle in the form it needs.
#pragma once

#include <string_view>

// To a console, the text as UTF-16 (WriteConsoleW shows it in any code
// page); redirected, Shift_JIS bytes with CR LF. Nothing is buffered.
void write_to_standard_output(std::string_view text);
void write_to_standard_error(std::string_view text);
