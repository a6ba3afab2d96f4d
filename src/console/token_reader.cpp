#include "console/token_reader.h"

#include <cstddef>

bool is_token_space(char byte) {
    return byte == ' ' || (byte >= '\t' && byte <= '\r');
}

std::string_view next_word(std::string_view text, std::size_t from, std::size_t& end) {
    std::size_t start = from;
    while (start < text.size() && is_token_space(text[start])) ++start;
    end = start;
    while (end < text.size() && !is_token_space(text[end])) ++end;
    // from may be at most text.size(); beyond it substr throws.
    return text.substr(start, end - start);
}

bool next_token(token_input& input, const line_source& read_line, std::string& address) {
    for (;;) {
        std::size_t end = 0;
        if (const std::string_view token = next_word(input.line, 0, end); !token.empty()) {
            // Copied before the erase, since token is a view into input.line.
            address.assign(token);
            input.line.erase(0, end);
            return true;
        }
        input.line.clear();
        // Tested only after the line is used up: for "a b" before a Ctrl+Z, two calls give "a" and
        // "b", the third false.
        if (input.closed) return false;
        if (!read_line(input.line)) {
            input.closed = true;
            input.line.clear();
            return false;
        }
        // A Ctrl+Z ends the input for the rest of the run; what came before it still counts.
        if (std::size_t eof = input.line.find(end_of_file_byte); eof != std::string::npos) {
            input.line.erase(eof);
            input.closed = true;
        }
    }
}

void drop_rest_of_line(token_input& input) {
    input.line.clear();
}

bool read_first_word(std::string& line, bool& in_long_line, text_source read_text) {
    line.clear();
    std::string text;
    std::size_t next = 0;
    std::size_t line_bytes = 0;      // bytes of the line so far, a LF not counted
    char last = 0;                   // a CR may yet be the start of CR LF
    bool word_done = in_long_line;   // a long line's rest holds no word
    bool in_word = false;
    for (;;) {
        if (next == text.size()) {
            if (line_bytes > longest_line_at_a_prompt + (last == '\r' ? 1 : 0)) {
                in_long_line = true;
                if (line.empty()) line.assign(1, '\0');
                return true;
            }
            text.clear();
            next = 0;
            if (!read_text(text)) {
                in_long_line = false;
                return line_bytes > 0;
            }
            if (text.empty()) continue;
        }
        const char byte = text[next++];
        if (byte == '\n' || byte == end_of_file_byte) {
            in_long_line = false;
            line += byte;
            return true;
        }
        ++line_bytes;
        last = byte;
        if (word_done) continue;
        if (!is_token_space(byte)) {
            in_word = true;
            if (line.size() < longest_kept_word) line += byte;
        } else if (in_word) {
            word_done = true;
        }
    }
}
