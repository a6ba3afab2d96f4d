#include "console/token_reader.h"

#include <cstddef>

namespace {

constexpr char end_of_file_byte = 0x1A;

}  // namespace

bool is_token_space(char byte) {
    return byte == ' ' || (byte >= '\t' && byte <= '\r');
}

bool next_token(token_input& input, const line_source& read_line, std::string& address) {
    for (;;) {
        std::size_t start = 0;
        while (start < input.line.size() && is_token_space(input.line[start])) ++start;
        if (start < input.line.size()) {
            std::size_t end = start;
            while (end < input.line.size() && !is_token_space(input.line[end])) ++end;
            address.assign(input.line, start, end - start);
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
