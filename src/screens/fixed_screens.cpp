#include <cstddef>
#include <iterator>

#include "console/console.h"
#include "screens/command_run.h"
#include "screens/screens.h"

namespace {

// Its own loop, with no way out but Enter: "q" and "Q" only redraw it. The
// protocol index belongs to the caller, so the choice opens on the one used last.
void protocol_choice(int& protocol) {
    // No clear: the statistics start right below the protocol menu.
    constexpr menu_entry entries[] = {
        {"TCP", [] { run_and_report("netstat -p tcp"); }},
        {"UDP", [] { run_and_report("netstat -p udp"); }},
    };
    constexpr int item_count = static_cast<int>(std::size(entries));
    for (;;) {
        show_menu(item_count, 0, protocol, entries, "TCPかUDPの選択");
        if (menu_key(read_key(), item_count, protocol) == key_enter) break;
    }
    entries[static_cast<std::size_t>(protocol)].action();
}

}  // namespace

void ipconfig_screen() {
    constexpr menu_entry entries[] = {
        {"自IPの表示", [] { run_on_cleared_screen("ipconfig"); }},
        {"すべての情報を表示", [] { run_on_cleared_screen("ipconfig/all"); }},
        {"ヘルプ", [] { show_page(ipconfig_help_page); }},
        {"戻る", nullptr},
    };
    run_menu("IPCONFIG", entries, 2);
}

// The screen runs its own loop: the protocol entry needs the protocol index,
// which is the screen's, and an action takes nothing.
void netstat_screen() {
    constexpr int protocol_statistics = 3;
    constexpr menu_entry entries[] = {
        {"現在有効な接続を表示する", [] { run_on_cleared_screen("netstat"); }},
        {"すべての接続を表示する", [] { run_on_cleared_screen("netstat -a"); }},
        {"インターフェイスの統計情報を表示", [] { run_on_cleared_screen("netstat -e"); }},
        {"プロトコルレベルの統計情報を表示", nullptr},  // protocol_choice, with the index below
        {"ルーティング・テーブルを表示", [] { run_on_cleared_screen("netstat -r"); }},
        {"ヘルプ", [] { show_page(netstat_help_page); }},
        {"戻る", nullptr},
    };
    int selection = 0;
    int protocol = 0;  // TCP on every new visit, kept between uses within one
    for (;;) {
        const int chosen = chosen_entry("NETSTAT", entries, 2, selection);
        if (chosen < 0) return;
        if (chosen == protocol_statistics) {
            protocol_choice(protocol);
        } else {
            entries[static_cast<std::size_t>(chosen)].action();
        }
    }
}
