// Filling the one "%s" of an output format, free of any console.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// What stands for the one text in a format, a command template or a row of
// the interpreter's table.
inline constexpr std::string_view text_placeholder = "%s";

// The format with its first "%s" replaced by text; a format without "%s" is
// returned as it is. No other conversion is interpreted.
std::string fill_format(const char* format, const char* text);

// The pieces of text between the separators, in order: "a; b" at "; " is
// "a" and "b"; a text without the separator is one piece, an empty text one
// empty piece. An empty separator separates nothing: the text is one piece.
std::vector<std::string_view> split_at(std::string_view text, std::string_view separator);
