// The command screens on a real terminal: a typed address and a TCP/UDP
// choice reach the command interpreter as the command lines they name.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include "pty_session.h"
#include "recording_program.h"
#include "test_environment.h"

namespace {

const std::string down = "\x1b[B";
const std::string pause_prompt = "なにかキーを押してください";

// Each key once its screen is there, so that each screen can be looked at.
void press_and_wait(pty_session& session, const std::string& key, const std::string& screen_text) {
    send_bytes(session, key);
    ASSERT_TRUE(wait_for_text(session, screen_text)) << "waiting for " << screen_text;
}

// "q" back to the main menu, with the screen's entry still marked, and "q" again to end.
void quit_from(pty_session& session, const std::string& main_entry) {
    press_and_wait(session, "q", "(*)" + main_entry);
    send_bytes(session, "q");
    ASSERT_TRUE(wait_for_exit(session));
    ASSERT_TRUE(WIFEXITED(session.wait_status)) << "wait status " << session.wait_status;
    EXPECT_EQ(WEXITSTATUS(session.wait_status), 0);
}

TEST(CommandScreens, PingRunsTheTypedAddressAndReportsIt) {
    const std::string record = fresh_file_path("commands");
    pty_session session;
    ASSERT_TRUE(start_pty_session(session, program_recording_into(record)));
    ASSERT_TRUE(wait_for_text(session, "(*)PING\r\n"));
    press_and_wait(session, "\r", "(*)目的のサーバーが稼働状態か調べる");
    press_and_wait(session, "\r", "目的のサーバーアドレスを入力してください。（例:www.example.com)\r\nアドレス:");
    // The second word of the line never reaches the interpreter.
    press_and_wait(session, "127.0.0.1 -t\r", "[interpreter ran]");
    ASSERT_TRUE(wait_for_text(session, "「ping 127.0.0.1」を実行しました。\r\n"));
    ASSERT_TRUE(wait_for_text(session, pause_prompt));
    press_and_wait(session, "x", "(*)目的のサーバーが稼働状態か調べる");
    quit_from(session, "PING");

    // Main menu, PING menu, prompt, the clear before the run, the run, PING menu, main menu.
    EXPECT_EQ(file_lines(record),
              (std::vector<std::string>{"cls", "cls", "cls", "cls", "ping 127.0.0.1", "cls", "cls"}));
    EXPECT_EQ(modes_difference(session.modes_at_start, current_modes(session)), "");
}

TEST(CommandScreens, NetstatProtocolChoiceRunsUdpBelowItsMenu) {
    const std::string record = fresh_file_path("commands");
    pty_session session;
    ASSERT_TRUE(start_pty_session(session, program_recording_into(record)));
    ASSERT_TRUE(wait_for_text(session, "(*)PING\r\n"));
    for (const char* marked : {"(*)TRACERT", "(*)IPCONFIG", "(*)NETSTAT"}) press_and_wait(session, down, marked);
    press_and_wait(session, "\r", "(*)現在有効な接続を表示する");
    for (const char* marked : {"(*)すべての接続を表示する", "(*)インターフェイスの統計情報を表示", "(*)プロトコルレベルの統計情報を表示"}) {
        press_and_wait(session, down, marked);
    }
    press_and_wait(session, "\r", "TCPかUDPの選択\r\n");
    ASSERT_TRUE(wait_for_text(session, "(*)TCP\r\n( )UDP\r\n"));
    press_and_wait(session, down, "( )TCP\r\n(*)UDP\r\n");
    press_and_wait(session, "\r", "[interpreter ran]");
    ASSERT_TRUE(wait_for_text(session, "「netstat -p udp」を実行しました。\r\n"));
    ASSERT_TRUE(wait_for_text(session, pause_prompt));
    press_and_wait(session, "x", "(*)プロトコルレベルの統計情報を表示");
    quit_from(session, "NETSTAT");

    // Main menu and three moves, NETSTAT menu and three moves, the protocol
    // menu twice, then the run with no clear of its own, NETSTAT and main menu.
    std::vector<std::string> expected(10, "cls");
    expected.push_back("netstat -p udp");
    expected.insert(expected.end(), {"cls", "cls"});
    EXPECT_EQ(file_lines(record), expected);
}

}  // namespace
