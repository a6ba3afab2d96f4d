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
    return text.substr(start, end - start);
}

bool next_token(token_input& input, const line_source& read_line, std::string& address) {
    for (;;) {
        std::size_t end = 0;
        if (const std::string_view token = next_word(input.line, 0, end); !token.empty()) {
            address.assign(token);
            input.line.erase(0, end);
            return true;
        }
        input.line.clear();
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

bool skip_long_line(std::string& line, byte_source read_byte) {
    line.assign(1, '\0');
    for (std::size_t skipped = 0; skipped < longest_skip_at_a_prompt; ++skipped) {
        char byte = 0;
        if (!read_byte(byte) || byte == '\n') return false;
        if (byte == end_of_file_byte) {
            line += byte;
            return false;
        }
    }
    return true;
}
