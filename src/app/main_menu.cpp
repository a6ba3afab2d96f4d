/*
 * Ties each main menu label to the function that runs its screen and hands the table to run_menu.
 */
#include "app/app.h"
#include "screens/screens.h"
#include "ui/screen.h"

namespace {

// The array is passed without a count, so the closing nullptr marks its end; new lines go before
// it.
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

}  // namespace

void main_menu() {
    // The last entry has no function to run: choosing it leaves the menu.
    constexpr menu_entry entries[] = {
        {"PING", ping_screen},
        {"TRACERT", tracert_screen},
        {"IPCONFIG", ipconfig_screen},
        {"NETSTAT", netstat_screen},
        {"NSLOOKUP", nslookup_screen},
        {"各コマンドのヘルプ", help_menu},
        {"このソフトについて", [] { show_page(about_page); }},
        {"終了", nullptr},
    };
    run_menu("ネトミル（ネットワーク）Ver2.00", entries, 3);
}
