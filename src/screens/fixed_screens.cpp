#include <vector>

#include "console/console.h"
#include "screens/command_run.h"
#include "screens/screens.h"

namespace {

// Its own loop, with no way out but Enter: "q" and "Q" only redraw it. The
// protocol index belongs to the caller, so the choice opens on the one used last.
void protocol_choice(int& protocol) {
    // No clear: the statistics start right below the protocol menu.
    const menu_entry entries[] = {
        {"TCP", [] { run_and_report("netstat -p tcp"); }},
        {"UDP", [] { run_and_report("netstat -p udp"); }},
    };
    const std::vector<const char*> texts = entry_texts(entries);
    const int item_count = static_cast<int>(texts.size());
    for (;;) {
        show_menu(item_count, 0, protocol, texts.data(), "TCPかUDPの選択");
        if (menu_key(read_key(), item_count, protocol) == key_enter) break;
    }
    entries[static_cast<std::size_t>(protocol)].action();
}

}  // namespace

void ipconfig_screen() {
    const menu_entry entries[] = {
        {"自IPの表示", [] { run_on_cleared_screen("ipconfig"); }},
        {"すべての情報を表示", [] { run_on_cleared_screen("ipconfig/all"); }},
        {"ヘルプ", [] { show_page(ipconfig_help_page); }},
        {"戻る", {}},
    };
    run_menu("IPCONFIG", entries, 2);
}

void netstat_screen() {
    int protocol = 0;  // TCP on every new visit, kept between uses within one
    const menu_entry entries[] = {
        {"現在有効な接続を表示する", [] { run_on_cleared_screen("netstat"); }},
        {"すべての接続を表示する", [] { run_on_cleared_screen("netstat -a"); }},
        {"インターフェイスの統計情報を表示", [] { run_on_cleared_screen("netstat -e"); }},
        {"プロトコルレベルの統計情報を表示", [&protocol] { protocol_choice(protocol); }},
        {"ルーティング・テーブルを表示", [] { run_on_cleared_screen("netstat -r"); }},
        {"ヘルプ", [] { show_page(netstat_help_page); }},
        {"戻る", {}},
    };
    run_menu("NETSTAT", entries, 2);
}
