// Reading white-space separated tokens from line-delivered input, free of any
// file or terminal: the platform layer supplies the lines.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

// A line of input keeps at most this many bytes, typed or read.
inline constexpr std::size_t longest_kept_line = 4096;

// Ctrl+Z ends the input; what comes before it on its line still counts.
inline constexpr char end_of_file_byte = 0x1A;

struct token_input {
    std::string line;     // bytes of the current line not yet consumed
    bool closed = false;  // no further line will be read (end of input or 0x1A)
};

// Fills line with the next line of input (its LF included, if any); returns
// false at end of input.
using line_source = std::function<bool(std::string& line)>;

// White space is 0x09..0x0D and 0x20; bytes of 0x80 and above never are.
bool is_token_space(char byte);

// The first run of bytes without white space in text at or after from, or an
// empty view when there is none; end is set to where the run ends.
std::string_view next_word(std::string_view text, std::size_t from, std::size_t& end);

// Takes the next token, reading further lines only while none has begun.
// The bytes that follow the token on its line stay in input.line.
// Returns false, leaving address unchanged, at end of input.
bool next_token(token_input& input, const line_source& read_line, std::string& address);

// Throws away what remains of the current line.
void drop_rest_of_line(token_input& input);

// Of a line from a stream longer than longest_kept_line, at most this many
// bytes are thrown away at one prompt: bounded in time, so that a stream
// without line breaks gives an input error at each prompt, never spinning.
inline constexpr std::size_t longest_skip_at_a_prompt = 16 * longest_kept_line;

// Reads one byte of the stream; false at its end or on an error.
using byte_source = bool (*)(char& byte);

// The over-long line as a line: one word no address check lets pass, a NUL.
// Its rest is thrown away, byte by byte, up to and including its line break,
// so that no byte of it is ever a later token; a 0x1A in it still ends the
// input. Returns true while the line goes on past the bytes thrown away now.
bool skip_long_line(std::string& line, byte_source read_byte);
