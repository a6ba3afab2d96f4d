#include "console/command_translation.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "console/text_format.h"
#include "console/token_reader.h"

namespace {

// In a row's command line and its programs, the word "%s" stands for the
// address. Alternatives are tried in order; within one, "; " separates the
// programs that run one after the other.
struct translation_row {
    const char* command_line;
    const char* packages;
    std::array<const char*, 3> alternatives;  // unused ones are nullptr
};

constexpr translation_row translation_table[] = {
    // Four echo requests and no name lookups, as the Windows ping does.
    {"ping %s", "iputils-ping", {"ping -c 4 -n %s"}},
    // The name of the address first, then the same four requests.
    {"ping -a %s", "iputils-ping", {"getent hosts %s; ping -c 4 -n %s"}},
    {"tracert %s", "traceroute または iputils-tracepath", {"traceroute %s", "tracepath %s"}},
    {"tracert -d %s", "traceroute または iputils-tracepath", {"traceroute -n %s", "tracepath -n %s"}},
    {"nslookup %s", "bind9-dnsutils", {"nslookup %s", "host %s", "getent ahosts %s"}},
    {"ipconfig", "iproute2 または net-tools", {"ip -brief address show; ip route show default", "ifconfig"}},
    // Host name, adapters, routes and the resolver's name servers.
    {"ipconfig/all",
     "iproute2 または net-tools",
     {"hostname; ip address show; ip route show; resolvectl dns",
      "hostname; ip address show; ip route show; grep ^nameserver /etc/resolv.conf",
      "ifconfig -a"}},
    {"netstat", "iproute2 または net-tools", {"ss -t", "netstat -t"}},
    {"netstat -a", "iproute2 または net-tools", {"ss -tua", "netstat -tua"}},
    {"netstat -e", "iproute2 または net-tools", {"ip -s link", "netstat -i"}},
    {"netstat -p tcp", "iproute2 または net-tools", {"ss -t", "netstat -t"}},
    {"netstat -p udp", "iproute2 または net-tools", {"ss -u", "netstat -u"}},
    // Numeric, like the Windows table: name lookups of every gateway could stall.
    {"netstat -r", "iproute2 または net-tools", {"ip route show; ip -6 route show", "netstat -rn", "route -n"}},
};

std::vector<std::string_view> words_of(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t end = 0;
    for (std::string_view word = next_word(line, 0, end); !word.empty(); word = next_word(line, end, end)) {
        words.push_back(word);
    }
    return words;
}

// Matches the line's words against a row's command line word by word; the
// address word takes exactly one word. Returns false when they differ.
bool matches(std::string_view row_line, const std::vector<std::string_view>& words, std::string& address) {
    std::vector<std::string_view> pattern = split_at(row_line, " ");
    if (pattern.size() != words.size()) return false;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (pattern[i] == text_placeholder) {
            address = words[i];
        } else if (pattern[i] != words[i]) {
            return false;
        }
    }
    return true;
}

command_steps steps_of(std::string_view alternative, const std::string& address) {
    command_steps steps;
    for (std::string_view program : split_at(alternative, "; ")) {
        program_arguments arguments;
        for (std::string_view word : split_at(program, " ")) {
            arguments.emplace_back(word == text_placeholder ? std::string_view(address) : word);
        }
        steps.push_back(std::move(arguments));
    }
    return steps;
}

bool all_found(const command_steps& steps, const program_lookup& found) {
    return std::all_of(steps.begin(), steps.end(),
                       [&](const program_arguments& arguments) { return found(arguments.front()); });
}

}  // namespace

std::optional<command_translation> translate_command_line(std::string_view line) {
    std::vector<std::string_view> words = words_of(line);
    for (const translation_row& row : translation_table) {
        std::string address;
        if (!matches(row.command_line, words, address)) continue;
        if (address.starts_with('-')) return std::nullopt;
        command_translation translation{std::string(words.front()), {}, row.packages};
        for (const char* alternative : row.alternatives) {
            if (alternative != nullptr) translation.alternatives.push_back(steps_of(alternative, address));
        }
        return translation;
    }
    return std::nullopt;
}

const command_steps* first_available(const command_translation& translation, const program_lookup& found) {
    for (const command_steps& steps : translation.alternatives) {
        if (all_found(steps, found)) return &steps;
    }
    return nullptr;
}

std::string shown_program_line(const program_arguments& arguments) {
    std::string line = ">";
    for (const std::string& word : arguments) line += " " + word;
    return line;
}

std::string missing_tool_line(const command_translation& translation, const program_lookup& found) {
    std::vector<std::string> missing;
    for (const command_steps& steps : translation.alternatives) {
        for (const program_arguments& arguments : steps) {
            const std::string& program = arguments.front();
            if (!found(program) && std::find(missing.begin(), missing.end(), program) == missing.end()) {
                missing.push_back(program);
            }
        }
    }
    std::string programs;
    for (const std::string& program : missing) programs += (programs.empty() ? "" : ", ") + program;
    return "「" + translation.command_name + "」を実行できません: " + programs +
           " が見つかりません（Debian のパッケージ: " + translation.packages + "）";
}

std::string unknown_command_line(std::string_view line) {
    return "「" + std::string(line) + "」は実行できるコマンドではありません";
}
