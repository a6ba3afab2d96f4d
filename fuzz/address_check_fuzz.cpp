// Fuzz target: the address check and the command-line builder.
//
// Input: one byte choosing the template (one of the five the screens use,
// or, for other values, a template taken from the input up to the first
// NUL), then the typed address. Checked against a plain restatement of the
// rule: the address is accepted exactly when it is non-empty, made only of
// ASCII letters, digits, ".", "-", "_" and ":", does not begin with "-", and
// the command line is at most 127 characters. An accepted address gives the
// template with the address in place of its first "%s", NUL-terminated; a
// refused one leaves the buffer untouched.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "screens/command_line.h"

namespace {

void require(bool condition) {
    if (!condition) std::abort();
}

constexpr const char* screen_templates[] = {"ping %s", "ping -a %s", "tracert %s", "tracert -d %s", "nslookup %s"};

bool allowed(char c) {
    return std::strchr("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.-_:", c) != nullptr && c != '\0';
}

bool rule_accepts(std::string_view command_template, std::string_view address) {
    const std::size_t at = command_template.find("%s");
    if (at == std::string_view::npos || address.empty() || address[0] == '-') return false;
    for (char c : address) {
        if (!allowed(c)) return false;
    }
    return command_template.size() - 2 + address.size() <= 127;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    std::string command_template;
    if (data[0] < 5 * 40) {
        command_template = screen_templates[data[0] % 5];
    } else {
        const std::size_t end = rest.find('\0');
        command_template = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    const std::string_view address = rest;

    const bool accepted = accept_address(command_template, address);
    require(accepted == rule_accepts(command_template, address));

    command_line_buffer command_line;
    std::memset(command_line, '#', sizeof command_line);
    require(build_command_line(command_template, address, command_line) == accepted);
    if (!accepted) {
        for (char c : command_line) require(c == '#');
        return 0;
    }
    const std::size_t at = command_template.find("%s");
    const std::string expected = command_template.substr(0, at) + std::string(address) + command_template.substr(at + 2);
    require(expected.size() <= 127);
    require(std::memcmp(command_line, expected.c_str(), expected.size() + 1) == 0);
    return 0;
}
