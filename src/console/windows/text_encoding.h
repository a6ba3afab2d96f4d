// Conversions between the program's UTF-8 texts and the encodings of the
// Windows console and of redirected output.
#pragma once

#include <string>
#include <string_view>

std::wstring utf8_to_utf16(std::string_view text);

// Characters the code page lacks come out as its default character ("?"),
// never as a look-alike of another character.
std::string utf16_to_code_page(std::wstring_view text, unsigned code_page);

// The bytes written where standard output is not a console: Shift_JIS
// (code page 932) with every LF as CR LF.
std::string redirected_output_bytes(std::string_view text);
