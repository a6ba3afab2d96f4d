#include "monkey_screens.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iterator>

namespace {

const std::string menu_rule(38, '-');
const std::string line_break = "\r\n";

// What ends each screen on the terminal. Every menu's last item is "戻る",
// "終了" or (the protocol choice) "UDP", followed by the closing rule; a
// prompt's label comes right after a line break, where no typed echo can be.
struct screen_end {
    std::string text;
    screen_kind kind;
};
const screen_end screen_ends[] = {
    {")戻る" + line_break + menu_rule + line_break, screen_kind::menu},
    {")終了" + line_break + menu_rule + line_break, screen_kind::menu},
    {")UDP" + line_break + menu_rule + line_break, screen_kind::menu},
    {"なにかキーを押してください" + line_break, screen_kind::pause},
    {line_break + "アドレス:", screen_kind::prompt},
    {line_break + "IP:", screen_kind::prompt},
};

// A command runs in the normal screen, after the screen that led to it (a
// prompt, the protocol choice) is written there again: from that switch on,
// the next screen is the pause after the command.
const std::string to_normal_screen = "\x1b[?1049l";

struct item_command {
    std::string_view item;
    const char* command_line;
};
constexpr item_command fixed_commands[] = {
    {"自IPの表示", "ipconfig"},
    {"すべての情報を表示", "ipconfig/all"},
    {"現在有効な接続を表示する", "netstat"},
    {"すべての接続を表示する", "netstat -a"},
    {"インターフェイスの統計情報を表示", "netstat -e"},
    {"ルーティング・テーブルを表示", "netstat -r"},
    {"TCP", "netstat -p tcp"},
    {"UDP", "netstat -p udp"},
};
constexpr item_command address_commands[] = {
    {"目的のサーバーが稼働状態か調べる", "ping %s"},
    {"アドレスの解決(IP→コンピュータ名)", "ping -a %s"},
    {"指定アドレスの経路表示", "tracert %s"},
    {"指定アドレスの経路を,IPアドレスで表示", "tracert -d %s"},
    {"指定DNS情報の表示", "nslookup %s"},
};

// The line of text at position at, up to its line break.
std::string line_at(const std::string& output, std::size_t at, std::size_t end) {
    const std::size_t line_end = std::min(output.find(line_break, at), end);
    return output.substr(at, line_end - at);
}

// A menu: the title is the line after its first rule, the marked item the line after "(*)".
void read_menu(const std::string& output, std::size_t start, std::size_t end, screen& menu) {
    const std::size_t rule = output.find(menu_rule + line_break, start);
    menu.title = rule < end ? line_at(output, rule + menu_rule.size() + line_break.size(), end) : "";
    const std::size_t marked = output.rfind("(*)", end);
    menu.marked_item = marked != std::string::npos && marked >= start ? line_at(output, marked + 3, end) : "";
}

bool is_address_character(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' ||
           c == '_' || c == ':';
}

}  // namespace

bool wait_for_screen(pty_session& session, screen_reader& reader, screen& next) {
    const auto end = std::chrono::steady_clock::now() + default_deadline;
    for (;;) {
        const screen_end* first = nullptr;
        std::size_t first_at = std::string::npos;
        const std::size_t switched = session.output.find(to_normal_screen, reader.read_up_to);
        for (const screen_end& candidate : screen_ends) {
            const std::size_t search_from = switched == std::string::npos || candidate.kind == screen_kind::pause
                                                ? reader.read_up_to
                                                : session.output.find("なにかキーを押してください", switched);
            const std::size_t at = session.output.find(candidate.text, search_from);
            if (at < first_at) {
                first_at = at;
                first = &candidate;
            }
        }
        if (first != nullptr) {
            const std::size_t start = reader.read_up_to;
            reader.read_up_to = first_at + first->text.size();
            next = screen{first->kind, {}, {}, {}};
            if (next.kind == screen_kind::menu) {
                read_menu(session.output, start, reader.read_up_to, next);
                reader.last_marked_item = next.marked_item;
            }
            if (next.kind == screen_kind::prompt) {
                for (const item_command& entry : address_commands) {
                    if (entry.item == reader.last_marked_item) next.address_template = entry.command_line;
                }
            }
            return true;
        }
        // Once the program has ended, its last output is in: no screen will come.
        if (session.exited || std::chrono::steady_clock::now() >= end) return false;
        collect_output_for(session, std::chrono::milliseconds(10));
    }
}

bool is_enter(std::string_view key) { return key == "\r" || key == "\x1bOM" || key == "\n"; }

bool key_ends_program(const screen& menu, std::string_view key) {
    if (menu.kind != screen_kind::menu || menu.title != main_menu_title) return false;
    return key == "q" || key == "Q" || (is_enter(key) && menu.marked_item == "終了");
}

const char* fixed_command_of(std::string_view item) {
    for (const item_command& entry : fixed_commands) {
        if (entry.item == item) return entry.command_line;
    }
    return nullptr;
}

bool opens_address_prompt(std::string_view item) {
    return std::any_of(std::begin(address_commands), std::end(address_commands),
                       [&](const item_command& entry) { return entry.item == item; });
}

bool address_accepted(std::string_view command_template, std::string_view address) {
    return !address.empty() && address.front() != '-' &&
           std::all_of(address.begin(), address.end(), is_address_character) &&
           command_template.size() - 2 + address.size() <= 127;
}

std::string command_line_of(std::string_view command_template, std::string_view address) {
    std::string line(command_template);
    return line.replace(line.find("%s"), 2, address);
}

bool is_allowed_command_line(std::string_view line) {
    if (line == "cls") return true;
    for (const item_command& entry : fixed_commands) {
        if (line == entry.command_line) return true;
    }
    for (const item_command& entry : address_commands) {
        const std::string_view command_template = entry.command_line;
        const std::string_view prefix = command_template.substr(0, command_template.find("%s"));
        if (line.starts_with(prefix) && address_accepted(entry.command_line, line.substr(prefix.size()))) return true;
    }
    return false;
}

void expect_flat_memory(const std::vector<long>& kilobyte_samples) {
#ifdef NETOMIRU_MONKEY_NO_MEMORY_CHECK
    constexpr bool size_tells = false;
#else
    constexpr bool size_tells = true;
#endif
    // Room for allocator slack. Over the three quarters of a run it measures
    // (1,500 of the 2,000 events by default) a leak of about 175 bytes an
    // event grows past it; a smaller leak needs a longer run
    // (NETOMIRU_MONKEY_EVENTS) to show.
    constexpr long memory_tolerance_kilobytes = 256;
    std::string samples;
    for (long sample : kilobyte_samples) samples += " " + std::to_string(sample);
    std::printf("monkey: resident kB%s\n", samples.c_str());
    if (!size_tells || kilobyte_samples.size() < 8) return;  // or too short a run to tell
    const auto after_warm_up = kilobyte_samples.begin() + static_cast<long>(kilobyte_samples.size() / 4);
    const long highest = *std::max_element(after_warm_up, kilobyte_samples.end());
    EXPECT_LE(highest - *after_warm_up, memory_tolerance_kilobytes) << "resident kB:" << samples;
}
