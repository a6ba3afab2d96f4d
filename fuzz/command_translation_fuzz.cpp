// Fuzz target: the built-in interpreter's translation of command lines into
// native programs. The first input byte picks one of two runs.
//
// Even: the rest is any command line, as run_command gets it (a C string, so
// up to the first NUL). The line is translated exactly when its words are one
// of the program's command lines, the address standing for one word that
// does not begin with "-". A translation is the same, argument by argument,
// as that of the line with a plain address in its place, the address
// standing as one whole argument wherever the plain one stood: so the address
// always stays one argument, and never becomes an option.
//
// Odd: the second byte picks one of the five address templates, the rest is
// the typed address. Whatever line the program builds from an accepted
// address, the interpreter translates, with that address as its argument.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/posix/pure/command_translation.h"
#include "screens/command_line.h"

namespace {

void require(bool condition) {
    if (!condition) std::abort();
}

// The program's command lines, written out again here; "X" is the address.
constexpr const char* command_lines[] = {
    "ping X",     "ping -a X",  "tracert X",  "tracert -d X",   "nslookup X",     "ipconfig", "ipconfig/all",
    "netstat",    "netstat -a", "netstat -e", "netstat -p tcp", "netstat -p udp", "netstat -r",
};
constexpr const char* address_templates[] = {"ping %s", "ping -a %s", "tracert %s", "tracert -d %s", "nslookup %s"};
constexpr std::string_view plain_address = "plain.example";

bool is_blank(char byte) { return byte == ' ' || (byte >= '\t' && byte <= '\r'); }

std::vector<std::string> words_of(std::string_view line) {
    std::vector<std::string> words;
    std::string word;
    for (char byte : line) {
        if (!is_blank(byte)) {
            word += byte;
            continue;
        }
        if (!word.empty()) words.push_back(word);
        word.clear();
    }
    if (!word.empty()) words.push_back(word);
    return words;
}

// The first command line whose words the line has, "X" taking any one word:
// that line with its address in place of X, and the address (empty if none).
struct line_shape {
    std::string plain_line;
    std::string address;
};

std::optional<line_shape> shape_of(const std::vector<std::string>& words) {
    for (const char* command_line : command_lines) {
        const std::vector<std::string> pattern = words_of(command_line);
        if (pattern.size() != words.size()) continue;
        line_shape shape;
        bool same = true;
        for (std::size_t i = 0; i < words.size() && same; ++i) {
            if (pattern[i] == "X") {
                shape.address = words[i];
                shape.plain_line += " " + std::string(plain_address);
            } else {
                same = pattern[i] == words[i];
                shape.plain_line += " " + pattern[i];
            }
        }
        if (same) return shape;
    }
    return std::nullopt;
}

void check_any_line(std::string_view input) {
    const std::string line(input.substr(0, input.find('\0')));
    const std::optional<command_translation> translation = translate_command_line(line);
    const std::optional<line_shape> shape = shape_of(words_of(line));
    require(translation.has_value() == (shape.has_value() && !shape->address.starts_with('-')));
    if (!translation) return;

    const std::optional<command_translation> plain = translate_command_line(shape->plain_line);
    require(plain.has_value() && plain->alternatives.size() == translation->alternatives.size());
    for (std::size_t a = 0; a < plain->alternatives.size(); ++a) {
        const command_steps& steps = translation->alternatives[a];
        const command_steps& plain_steps = plain->alternatives[a];
        require(steps.size() == plain_steps.size());
        for (std::size_t s = 0; s < steps.size(); ++s) {
            require(steps[s].size() == plain_steps[s].size() && !steps[s].empty());
            for (std::size_t i = 0; i < steps[s].size(); ++i) {
                const bool is_address = plain_steps[s][i] == plain_address;
                require(steps[s][i] == (is_address ? shape->address : plain_steps[s][i]));
                if (is_address) require(i > 0 && !steps[s][i].empty() && steps[s][i][0] != '-');
            }
        }
    }
    // The lines shown to the user are made without fault, whatever the address holds.
    for (const command_steps& steps : translation->alternatives) {
        for (const program_arguments& arguments : steps) require(shown_program_line(arguments).starts_with("> "));
    }
    require(!missing_tool_line(*translation, [](const std::string&) { return false; }).empty());
}

void check_built_line(std::uint8_t choice, std::string_view address) {
    const char* command_template = address_templates[choice % std::size(address_templates)];
    command_line_buffer command_line;
    if (!build_command_line(command_template, address, command_line)) return;
    const std::optional<command_translation> translation = translate_command_line(command_line);
    require(translation.has_value() && !translation->alternatives.empty());
    for (const command_steps& steps : translation->alternatives) {
        std::size_t address_arguments = 0;
        for (const program_arguments& arguments : steps) {
            for (const std::string& argument : arguments) address_arguments += argument == address ? 1 : 0;
        }
        require(address_arguments >= 1);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    if (data[0] % 2 == 0) check_any_line(rest);
    else check_built_line(data[1], rest.substr(1));
    return 0;
}
