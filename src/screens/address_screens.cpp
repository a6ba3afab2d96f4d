#include <string>

#include "console/console.h"
#include "screens/command_line.h"
#include "screens/command_run.h"
#include "screens/screens.h"

namespace {

// What one address-prompt entry asks and runs. The examples are reserved for
// documentation, so no real host is ever suggested.
struct address_row {
    const char* const* prompt_lines;  // each followed by a line break; ends with nullptr
    const char* label;                // printed without a line break: the address is typed behind it
    const char* command_template;     // "%s" stands for the address
    bool clear_before_run;
};

constexpr const char* target_prompt[] = {"目的のサーバーアドレスを入力してください。（例:www.example.com)", nullptr};
constexpr const char* resolve_prompt[] = {"解決したいサーバーIPアドレスを入力してください。（例:192.0.2.1)", nullptr};
constexpr const char* route_by_ip_prompt[] = {"目的のサーバーアドレスを入力してください（例:www.example.com)", nullptr};
constexpr const char* lookup_prompt[] = {
    "目的のサーバーアドレスを入力してください。",
    "(正引きの例:www.example.com)",
    "(逆引きの例:192.0.2.1)",
    nullptr,
};

constexpr address_row ping_row = {target_prompt, "アドレス:", "ping %s", true};
// Resolving keeps the prompt and the typed address above the command's output.
constexpr address_row ping_resolve_row = {resolve_prompt, "IP:", "ping -a %s", false};
constexpr address_row tracert_row = {target_prompt, "アドレス:", "tracert %s", true};
constexpr address_row tracert_by_ip_row = {route_by_ip_prompt, "アドレス:", "tracert -d %s", true};
constexpr address_row nslookup_row = {lookup_prompt, "アドレス:", "nslookup %s", true};

void run_with_address(const address_row& row) {
    std::string address;
    command_line_buffer command_line;
    clear_screen();
    for (const char* const* line = row.prompt_lines; *line != nullptr; ++line) write_line(*line);
    write_text(row.label);
    // The end of input is refused like an unusable address: the user sees why
    // nothing ran, and the pause waits for a key, so the menu cannot spin.
    if (!read_token(address) || !build_command_line(row.command_template, address, command_line)) {
        write_line("入力エラー");
        wait_any_key();
        return;
    }
    if (row.clear_before_run) clear_screen();
    run_and_report(command_line);
}

constexpr const char* ping_items[] = {
    "目的のサーバーが稼働状態か調べる",
    "アドレスの解決(IP→コンピュータ名)",
    "ヘルプ",
    "戻る",
};
constexpr const char* tracert_items[] = {
    "指定アドレスの経路表示",
    "指定アドレスの経路を,IPアドレスで表示",
    "ヘルプ",
    "戻る",
};
constexpr const char* nslookup_items[] = {
    "指定DNS情報の表示",
    "ヘルプ",
    "戻る",
};

constexpr menu_table ping_menu = {"PING", ping_items, 4, 2};
constexpr menu_table tracert_menu = {"TRACERT", tracert_items, 4, 2};
constexpr menu_table nslookup_menu = {"NSLOOKUP", nslookup_items, 3, 2};

// The two-command screens share one shape: entries 0 and 1 prompt, entry 2 is help.
void run_two_row_screen(const menu_table& menu, const address_row& first, const address_row& second, page help) {
    run_menu(menu, [&](int entry) {
        switch (entry) {
        case 0:
            run_with_address(first);
            break;
        case 1:
            run_with_address(second);
            break;
        case 2:
            show_page(help);
            break;
        default:
            break;
        }
    });
}

}  // namespace

void ping_screen() { run_two_row_screen(ping_menu, ping_row, ping_resolve_row, ping_help_page); }

void tracert_screen() { run_two_row_screen(tracert_menu, tracert_row, tracert_by_ip_row, tracert_help_page); }

void nslookup_screen() {
    run_menu(nslookup_menu, [](int entry) {
        if (entry == 0) run_with_address(nslookup_row);
        if (entry == 1) show_page(nslookup_help_page);
    });
}
