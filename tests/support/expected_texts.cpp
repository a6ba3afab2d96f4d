/*
 * Holds the expected wording of each menu and page. The menu functions pass a title, the items,
 * the size of the tail and the marked index to menu_screen, which adds the frame. The pages are
 * kept as lists of pieces without rule or pause, in the form page_screen takes.
 */
#include "support/expected_texts.h"

#include "support/expected_screens.h"

std::string main_menu_screen(int marked) {
    // Marked counts from 0 over all the items, tail included: 0 is PING and 7 the last entry. The
    // tail of 3 puts the rule after NSLOOKUP.
    return menu_screen("ネトミル（ネットワーク）Ver2.00",
                       {"PING", "TRACERT", "IPCONFIG", "NETSTAT", "NSLOOKUP", "各コマンドのヘルプ", "このソフトについて", "終了"},
                       3, marked);
}

std::string ping_menu_screen(int marked) {
    return menu_screen("PING", {"目的のサーバーが稼働状態か調べる", "アドレスの解決(IP→コンピュータ名)", "ヘルプ", "戻る"}, 2,
                       marked);
}

std::string tracert_menu_screen(int marked) {
    return menu_screen("TRACERT", {"指定アドレスの経路表示", "指定アドレスの経路を,IPアドレスで表示", "ヘルプ", "戻る"}, 2,
                       marked);
}

std::string nslookup_menu_screen(int marked) {
    // Three items with a tail of 2 leave a single command above the rule.
    return menu_screen("NSLOOKUP", {"指定DNS情報の表示", "ヘルプ", "戻る"}, 2, marked);
}

std::string ipconfig_menu_screen(int marked) {
    return menu_screen("IPCONFIG", {"自IPの表示", "すべての情報を表示", "ヘルプ", "戻る"}, 2, marked);
}

std::string netstat_menu_screen(int marked) {
    return menu_screen("NETSTAT",
                       {"現在有効な接続を表示する", "すべての接続を表示する", "インターフェイスの統計情報を表示",
                        "プロトコルレベルの統計情報を表示", "ルーティング・テーブルを表示", "ヘルプ", "戻る"},
                       2, marked);
}

// A tail of 0 leaves out the inner rule, as both items are choices of the same kind.
std::string protocol_menu_screen(int marked) { return menu_screen("TCPかUDPの選択", {"TCP", "UDP"}, 0, marked); }

std::string help_menu_screen(int marked) {
    return menu_screen("各項目のヘルプ", {"PING", "TRACERT", "IPCONFIG", "NETSTAT", "NSLOOKUP", "戻る"}, 1, marked);
}

// Here each piece ends in a line break, so pieces and rows agree.
const std::vector<std::string> about_pieces = {
    "「ネトミル(ネットワーク)Ver2.00」\n",
    "このソフトはDOSコマンドの使い方が分からなくても、DOSが使えるというソフトです。\n",
    "ネットワーク関連コマンドを簡単に実行することができます、ネット調査、サーバーの稼動状態の確認に便利でしょう。\n",
    "使い方は簡単で↑↓で実行したいコマンドに*を持ってきてエンターキーを押せばOKです。\n",
    "またQキーを押すことでメインメニューでは終了、サブメニューではメインメニューに戻ることができます。\n",
    "より良いソフトになるよう改良と機能拡張を頑張っていきますので、今後ともよろしくお願いします。\n",
    "ネトミル開発チーム\n",
};

// The third piece has no line break and runs on into the fourth: four pieces make three rows. A
// line break added there would change the expected screen.
const std::vector<std::string> ping_help_pieces = {
    "「PING」\n",
    "このコマンドは目的のサーバーにパケットを送信して、サーバーがダウンしてないか調べます。\n",
    "目的のサーバーが起動中であれば応答パケットを受信します、",
    "目的のサーバーがダウンしている場合はパケットを受信することができません。\n",
};

const std::vector<std::string> tracert_help_pieces = {
    "「TRACERT」\n",
    "このコマンドは目的のサーバーまでの経路を応答時間とともに表示させます。\n",
    "パケットが届かなかった場合、応答時間の変わりに * が表示されます。\n",
    "目的のサーバーに接続できない場合や、応答が遅い場合などにこのコマンドを使って障害個所を特定することができます。\n",
};

// The third and fourth pieces form one row here too.
const std::vector<std::string> ipconfig_help_pieces = {
    "「IPCONFIG」\n",
    "このコマンドは自分のTCP/IP設定を表示します。\n",
    "IPアドレスはプロバイダに接続する時に割り当てられ、",
    "ルータを経由している場合はローカルIPアドレスが割り当てられます。\n",
};

// Again the third piece is continued by the fourth on the same row.
const std::vector<std::string> netstat_help_pieces = {
    "「NETSTAT」\n",
    "このコマンドはホストのネットワーク状態やソケット、インターフェイスごとのネットワーク統計などを確認できます。\n",
    "ホストが現在実行している接続一覧とそのステータスを確認できるほか、",
    "IPやTCP/UDP以下の各パケット統計やエラー状態なども調べられます。\n",
};

const std::vector<std::string> nslookup_help_pieces = {
    "「NSLOOKUP」\n",
    "このコマンドはDNS (ドメイン ネーム システム) ネームサーバーからの情報を表示します。\n",
    "Windows9x系はサポートされておりませんので実行不可となります。\n",
};
