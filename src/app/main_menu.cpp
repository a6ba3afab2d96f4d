#include "app/app.h"
#include "screens/screens.h"
#include "ui/screen.h"

namespace {

constexpr const char* main_items[] = {
    "PING",
    "TRACERT",
    "IPCONFIG",
    "NETSTAT",
    "NSLOOKUP",
    "各コマンドのヘルプ",
    "このソフトについて",
    "終了",
};

constexpr menu_table main_menu_table = {"ネトミル（ネットワーク）Ver2.00", main_items, 8, 3};

constexpr const char* about_page[] = {
    "「ネトミル(ネットワーク)Ver2.00」\n",
    "このソフトはDOSコマンドの使い方が分からなくても、DOSが使えるというソフトです。\n",
    "ネットワーク関連コマンドを簡単に実行することができます、ネット調査、サーバーの稼動状態の確認に便利でしょう。\n",
    "使い方は簡単で↑↓で実行したいコマンドに*を持ってきてエンターキーを押せばOKです。\n",
    "またQキーを押すことでメインメニューでは終了、サブメニューではメインメニューに戻ることができます。\n",
    "より良いソフトになるよう改良と機能拡張を頑張っていきますので、今後ともよろしくお願いします。\n",
    "ネトミル開発チーム\n",
    nullptr,
};

enum main_entry {
    entry_ping,
    entry_tracert,
    entry_ipconfig,
    entry_netstat,
    entry_nslookup,
    entry_help,
    entry_about,
};

}  // namespace

void main_menu() {
    run_menu(main_menu_table, [](int entry) {
        switch (entry) {
        case entry_ping:
            ping_screen();
            break;
        case entry_tracert:
            tracert_screen();
            break;
        case entry_ipconfig:
            ipconfig_screen();
            break;
        case entry_netstat:
            netstat_screen();
            break;
        case entry_nslookup:
            nslookup_screen();
            break;
        case entry_help:
            help_menu();
            break;
        case entry_about:
            show_page(about_page);
            break;
        default:
            break;
        }
    });
}
