/*
 * Puts a typed address in place of the template's placeholder. One check passes both the
 * characters and the finished length first, so the copying needs no bounds tests.
 */
#include "screens/command_line.h"

#include <algorithm>

#include "console/text_format.h"

namespace {

bool is_address_character(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' ||
           c == '_' || c == ':';
}

}  // namespace

bool accept_address(std::string_view command_template, std::string_view address) {
    const std::size_t at = command_template.find(text_placeholder);
    // Refusing a template without the placeholder also keeps the length subtraction below from
    // going under zero.
    if (at == std::string_view::npos || address.empty() || address.front() == '-') return false;
    if (!std::all_of(address.begin(), address.end(), is_address_character)) return false;
    // Compared as a difference so that no sum can wrap around.
    const std::size_t fixed_length = command_template.size() - text_placeholder.size();
    // The first test keeps the subtraction from wrapping. "ping %s" has 5 fixed characters, so an
    // address may have up to 122, with one byte left for the NUL.
    return fixed_length < command_line_size && address.size() <= command_line_size - 1 - fixed_length;
}

// cppcheck does not see the writes through the array's decayed pointer.
// cppcheck-suppress constParameter
bool build_command_line(std::string_view command_template, std::string_view address, command_line_buffer& command_line) {
    if (!accept_address(command_template, address)) return false;
    // Needs no npos test: accept_address has just refused templates without the placeholder.
    const std::size_t at = command_template.find(text_placeholder);
    const std::string_view before = command_template.substr(0, at);
    const std::string_view after = command_template.substr(at + text_placeholder.size());
    char* out = command_line;
    out = std::copy(before.begin(), before.end(), out);
    out = std::copy(address.begin(), address.end(), out);
    out = std::copy(after.begin(), after.end(), out);
    *out = '\0';
    return true;
}
