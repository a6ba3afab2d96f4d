#include "console/console.h"
#include "screens/command_run.h"
#include "screens/screens.h"

namespace {

constexpr const char* ipconfig_items[] = {"自IPの表示", "すべての情報を表示", "ヘルプ", "戻る"};
constexpr menu_table ipconfig_menu = {"IPCONFIG", ipconfig_items, 4, 2};

constexpr const char* netstat_items[] = {
    "現在有効な接続を表示する",
    "すべての接続を表示する",
    "インターフェイスの統計情報を表示",
    "プロトコルレベルの統計情報を表示",
    "ルーティング・テーブルを表示",
    "ヘルプ",
    "戻る",
};
constexpr menu_table netstat_menu = {"NETSTAT", netstat_items, 7, 2};

constexpr const char* protocol_items[] = {"TCP", "UDP"};
constexpr const char* protocol_commands[] = {"netstat -p tcp", "netstat -p udp"};
constexpr int protocol_count = 2;

// Its own loop, with no way out but Enter: "q" and "Q" only redraw it. The
// protocol index belongs to the caller, so the choice opens on the one used last.
void protocol_choice(int& protocol) {
    for (;;) {
        show_menu(protocol_count, 0, protocol, protocol_items, "TCPかUDPの選択");
        if (menu_key(read_key(), protocol_count, protocol) == key_enter) break;
    }
    // No clear: the statistics start right below the protocol menu.
    run_and_report(protocol_commands[protocol]);
}

}  // namespace

void ipconfig_screen() {
    run_menu(ipconfig_menu, [](int entry) {
        if (entry == 0) run_prepared_command("ipconfig");
        if (entry == 1) run_prepared_command("ipconfig/all");
        if (entry == 2) show_page(ipconfig_help_page);
    });
}

void netstat_screen() {
    int protocol = 0;  // TCP on every new visit, kept between uses within one
    run_menu(netstat_menu, [&protocol](int entry) {
        switch (entry) {
        case 0:
            run_prepared_command("netstat");
            break;
        case 1:
            run_prepared_command("netstat -a");
            break;
        case 2:
            run_prepared_command("netstat -e");
            break;
        case 3:
            protocol_choice(protocol);
            break;
        case 4:
            run_prepared_command("netstat -r");
            break;
        case 5:
            show_page(netstat_help_page);
            break;
        default:
            break;
        }
    });
}
