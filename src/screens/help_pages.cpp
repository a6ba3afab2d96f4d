/*
 * Holds the help texts as constant arrays of pieces, each ended by nullptr because show_page gets
 * no length and prints until it meets one.
 */
#include "screens/screens.h"

namespace {

// A piece without "\n" runs on into the next: the third and fourth here print as one line.
constexpr const char* ping_help[] = {
    "「PING」\n",
    "このコマンドは目的のサーバーにパケットを送信して、サーバーがダウンしてないか調べます。\n",
    "目的のサーバーが起動中であれば応答パケットを受信します、",
    "目的のサーバーがダウンしている場合はパケットを受信することができません。\n",
    nullptr,
};

constexpr const char* tracert_help[] = {
    "「TRACERT」\n",
    "このコマンドは目的のサーバーまでの経路を応答時間とともに表示させます。\n",
    "パケットが届かなかった場合、応答時間の変わりに * が表示されます。\n",
    "目的のサーバーに接続できない場合や、応答が遅い場合などにこのコマンドを使って障害個所を特定することができます。\n",
    nullptr,
};

constexpr const char* ipconfig_help[] = {
    "「IPCONFIG」\n",
    "このコマンドは自分のTCP/IP設定を表示します。\n",
    "IPアドレスはプロバイダに接続する時に割り当てられ、",
    "ルータを経由している場合はローカルIPアドレスが割り当てられます。\n",
    nullptr,
};

constexpr const char* netstat_help[] = {
    "「NETSTAT」\n",
    "このコマンドはホストのネットワーク状態やソケット、インターフェイスごとのネットワーク統計などを確認できます。\n",
    "ホストが現在実行している接続一覧とそのステータスを確認できるほか、",
    "IPやTCP/UDP以下の各パケット統計やエラー状態なども調べられます。\n",
    nullptr,
};

constexpr const char* nslookup_help[] = {
    "「NSLOOKUP」\n",
    "このコマンドはDNS (ドメイン ネーム システム) ネームサーバーからの情報を表示します。\n",
    "Windows9x系はサポートされておりませんので実行不可となります。\n",
    nullptr,
};

}  // namespace

const page ping_help_page = ping_help;
const page tracert_help_page = tracert_help;
const page ipconfig_help_page = ipconfig_help;
const page netstat_help_page = netstat_help;
const page nslookup_help_page = nslookup_help;
