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

}  // namespace

void ping_screen() {
    constexpr menu_entry entries[] = {
        {"目的のサーバーが稼働状態か調べる", [] { run_with_address(ping_row); }},
        {"アドレスの解決(IP→コンピュータ名)", [] { run_with_address(ping_resolve_row); }},
        {"ヘルプ", [] { show_page(ping_help_page); }},
        {"戻る", nullptr},
    };
    run_menu("PING", entries, 2);
}

void tracert_screen() {
    constexpr menu_entry entries[] = {
        {"指定アドレスの経路表示", [] { run_with_address(tracert_row); }},
        {"指定アドレスの経路を,IPアドレスで表示", [] { run_with_address(tracert_by_ip_row); }},
        {"ヘルプ", [] { show_page(tracert_help_page); }},
        {"戻る", nullptr},
    };
    run_menu("TRACERT", entries, 2);
}

void nslookup_screen() {
    constexpr menu_entry entries[] = {
        {"指定DNS情報の表示", [] { run_with_address(nslookup_row); }},
        {"ヘルプ", [] { show_page(nslookup_help_page); }},
        {"戻る", nullptr},
    };
    run_menu("NSLOOKUP", entries, 2);
}
