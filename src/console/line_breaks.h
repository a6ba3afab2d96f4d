// Line breaks as a byte stream outside a console wants them.
#pragma once

#include <string>
#include <string_view>

// The text with every LF written as CR LF; no other byte is changed.
std::string crlf_line_breaks(std::string_view text);
