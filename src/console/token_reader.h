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

// Of each line the prompt keeps its first word, up to this many bytes: a
// command line holds at most 127 characters, so a word kept at this length
// is still longer than any command line, and refused.
inline constexpr std::size_t longest_kept_word = 128;

// One line costs one prompt up to this many bytes (its line break, LF or
// CR LF, not counted): far more than anyone types or pastes for an address,
// and read byte by byte in a fraction of a second (0.1 s on Linux, 0.2 s
// from a file under Wine). Beyond it the prompt reads no further, so that a
// stream that never ends a line cannot hold a prompt for ever; the line's
// rest is thrown away by the next prompts, each reading as much.
inline constexpr std::size_t longest_line_at_a_prompt = 1 << 18;

// Appends the next bytes of the current line to text, never past its line
// break: one byte of a stream, or what one read of a console's line gave.
// Returns false at the end of input.
using text_source = bool (*)(std::string& text);

// Fills line with what a prompt takes of the next line of input: its first
// word (at most longest_kept_word bytes) and its end, a LF, or a 0x1A where
// one ended the input. The rest of the line is read and thrown away through
// its line break, so that no byte of it is ever a later word; a 0x1A in it
// still ends the input. A line that goes on past longest_line_at_a_prompt
// bytes leaves in_long_line set, and the next calls throw its rest away;
// one that finds no word within that bound gives a NUL, a word no address
// check lets pass. Returns false at the end of input with nothing read.
bool read_first_word(std::string& line, bool& in_long_line, text_source read_text);
