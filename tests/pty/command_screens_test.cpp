// The command screens on a real terminal: a typed address and a TCP/UDP
// choice reach the command interpreter as the command lines they name, and
// each runs in the normal screen after the screen that leads to it.
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <sys/wait.h>

#include <algorithm>
#include <csignal>
#include <string>
#include <utility>
#include <vector>

#include "pty_session.h"
#include "recording_program.h"
#include "stand_in_tools.h"
#include "support/terminal_screen.h"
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

// What the normal screen shows at the pause after a run: the screen that
// led to it (nothing, after a clear), then the tools' output, the report and
// the pause; none of the menus on the way is in its history.
TEST(CommandScreens, EachRunIsInTheNormalScreenBelowTheScreenThatLedToIt) {
    const std::string rule(38, '-');
    struct run_case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> keys;  // each pressed once its screen is there
        std::string command_line;
        std::vector<std::string> leading_rows;  // above the tools' output
    };
    const run_case cases[] = {
        {"PING, on a cleared screen",
         {{"\r", "(*)目的のサーバーが稼働状態か調べる"}, {"\r", "アドレス:"}, {"127.0.0.1\r", pause_prompt}},
         "ping 127.0.0.1",
         {}},
        {"PING -a, below its prompt and the typed address",
         {{"\r", "(*)目的のサーバーが稼働状態か調べる"}, {down, "(*)アドレスの解決"}, {"\r", "IP:"},
          {"127.0.0.1\r", pause_prompt}},
         "ping -a 127.0.0.1",
         {"解決したいサーバーIPアドレスを入力してください。（例:192.0.2.1)", "IP:127.0.0.1"}},
        {"the protocol statistics, below the protocol menu",
         {{down + down + down, "(*)NETSTAT"}, {"\r", "(*)現在有効な接続を表示する"},
          {down + down + down, "(*)プロトコルレベルの統計情報を表示"}, {"\r", "(*)TCP\r\n( )UDP\r\n"},
          {down, "(*)UDP\r\n"}, {"\r", pause_prompt}},
         "netstat -p udp",
         {rule, "TCPかUDPの選択", rule, "( )TCP", "(*)UDP", rule}},
    };
    for (const run_case& test : cases) {
        SCOPED_TRACE(test.name);
        stand_in_directory tools;
        for (const char* tool : {"ping", "getent", "ss"}) add_tool(tools, tool);
        pty_options options = program_with(with_path(test_environment(), tools.path));
        pty_session session;
        ASSERT_TRUE(start_pty_session(session, options));
        ASSERT_TRUE(wait_for_text(session, "(*)PING\r\n"));
        for (const auto& [key, screen_text] : test.keys) ASSERT_NO_FATAL_FAILURE(press_and_wait(session, key, screen_text));
        terminal_screen screen = blank_screen(options.rows, options.columns);
        feed_screen(screen, session.output);
        EXPECT_FALSE(on_alternate_screen(screen));
        std::vector<std::string> rows = screen_rows(screen);
        const auto first_output = std::find_if(rows.begin(), rows.end(), [](const std::string& row) { return row.starts_with("> "); });
        ASSERT_NE(first_output, rows.end()) << "the tools' output";
        EXPECT_EQ(std::vector<std::string>(rows.begin(), first_output), test.leading_rows);
        const std::vector<std::string> closing = {std::string(68, '-'), "「" + test.command_line + "」を実行しました。",
                                                  std::string(68, '-'), pause_prompt};
        const auto last_row = std::find_if(rows.rbegin(), rows.rend(), [](const std::string& row) { return !row.empty(); });
        ASSERT_GE(rows.rend() - last_row, static_cast<long>(closing.size()));
        EXPECT_EQ(std::vector<std::string>(last_row.base() - static_cast<long>(closing.size()), last_row.base()), closing);
        EXPECT_TRUE(screen.history.empty()) << "the terminal was blank, and no menu went there";
        send_bytes(session, "x");
        ASSERT_TRUE(wait_for_text(session, enter_alternate_screen)) << "back to the program's screen";
        ASSERT_NO_FATAL_FAILURE(quit_from(session, test.command_line.starts_with("ping") ? "PING" : "NETSTAT"));
    }
}

// Where the window took a new width: the output before it went to the old.
using window_changes = std::vector<std::pair<std::size_t, int>>;

void change_width(const pty_session& session, const pty_options& options, window_changes& changes, int width) {
    changes.emplace_back(session.output.size(), width);
    const winsize size{options.rows, static_cast<unsigned short>(width), 0, 0};
    ASSERT_EQ(::ioctl(session.master, TIOCSWINSZ, &size), 0);
}

// The terminal the whole output makes, with the window's changes of width.
terminal_screen screen_through(const pty_session& session, const pty_options& options, const window_changes& changes,
                               resize_rule rule) {
    terminal_screen screen = blank_screen(options.rows, options.columns, screen_encoding::utf8, rule);
    std::size_t fed = 0;
    for (const auto& [output_before, width] : changes) {
        feed_screen(screen, session.output.substr(fed, output_before - fed));
        fed = output_before;
        resize_screen(screen, width);
    }
    feed_screen(screen, session.output.substr(fed));
    return screen;
}

// From the main menu: PING 127.0.0.1 runs, and a key after the pause goes back to the PING menu.
void ping_and_back_at_its_menu(pty_session& session) {
    const std::string menu = "(*)目的のサーバーが稼働状態か調べる";
    ASSERT_NO_FATAL_FAILURE(press_and_wait(session, "\r", menu));
    ASSERT_NO_FATAL_FAILURE(press_and_wait(session, "\r", "アドレス:"));
    ASSERT_NO_FATAL_FAILURE(press_and_wait(session, "127.0.0.1\r", pause_prompt));
    ASSERT_NO_FATAL_FAILURE(press_and_wait(session, "x", menu));
}

const resize_rule all_resize_rules[] = {resize_rule::keep_rows, resize_rule::rewrap,
                                        resize_rule::rewrap_keeping_saved_cursor};

// The window narrowed at a menu, so that the normal screen's long rows
// rewrap, then another run, widened at a menu, then the end: each run's
// report and pause stay in the normal screen's lines once, on a terminal
// that keeps its rows, one that rewraps, and one that rewraps but leaves
// the saved cursor where it was (on the text): nothing is written over them.
TEST(CommandScreens, RunsStayInTheScrollbackThroughChangesOfTheWindowAtAMenu) {
    const std::string menu = "(*)目的のサーバーが稼働状態か調べる";
    const std::string report = "「ping 127.0.0.1」を実行しました。";
    for (const resize_rule rule : all_resize_rules) {
        SCOPED_TRACE(static_cast<int>(rule));
        stand_in_directory tools;
        add_tool(tools, "ping");
        pty_options options = program_with(with_path(test_environment(), tools.path));
        pty_session session;
        ASSERT_TRUE(start_pty_session(session, options));
        ASSERT_TRUE(wait_for_text(session, "(*)PING\r\n"));
        window_changes changes;
        for (const int width : {40, 100}) {
            ASSERT_NO_FATAL_FAILURE(ping_and_back_at_its_menu(session));
            ASSERT_NO_FATAL_FAILURE(change_width(session, options, changes, width));
            ASSERT_TRUE(wait_for_text(session, menu)) << "the menu drawn again at " << width;
            ASSERT_NO_FATAL_FAILURE(press_and_wait(session, "q", "(*)PING"));
        }
        send_bytes(session, "q");
        ASSERT_TRUE(wait_for_exit(session));
        const terminal_screen screen = screen_through(session, options, changes, rule);
        EXPECT_FALSE(on_alternate_screen(screen));
        const std::vector<std::string> lines = normal_screen_lines(screen);
        EXPECT_EQ(std::count(lines.begin(), lines.end(), report), 2);
        EXPECT_EQ(std::count(lines.begin(), lines.end(), pause_prompt), 2);
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "( )このソフトについて"), 1) << "the last main menu";
    }
}

// A stop after the window narrowed at a menu: on the normal screen the
// cursor stands below all it shows, where the shell writes next, on every
// kind of terminal: the run's lines are not written over.
TEST(CommandScreens, AStopAfterAChangeOfTheWindowLeavesTheShellBelowTheRun) {
    for (const resize_rule rule : all_resize_rules) {
        SCOPED_TRACE(static_cast<int>(rule));
        stand_in_directory tools;
        add_tool(tools, "ping");
        pty_options options = program_with(with_path(test_environment(), tools.path));
        options.own_job = true;
        pty_session session;
        ASSERT_TRUE(start_pty_session(session, options));
        ASSERT_TRUE(wait_for_text(session, "(*)PING\r\n"));
        const pid_t program = program_pid(session);
        ASSERT_GT(program, 0);
        ASSERT_NO_FATAL_FAILURE(ping_and_back_at_its_menu(session));
        window_changes changes;
        ASSERT_NO_FATAL_FAILURE(change_width(session, options, changes, 40));
        ASSERT_TRUE(wait_for_text(session, "(*)目的のサーバーが稼働状態か調べる")) << "the menu drawn again";
        kill(program, SIGTSTP);
        ASSERT_TRUE(wait_for_modes(session, [&](const termios&) { return process_state(program) == 'T'; }));
        ASSERT_TRUE(wait_for_text(session, "\x1b[?1049l"));
        const terminal_screen screen = screen_through(session, options, changes, rule);
        ASSERT_FALSE(on_alternate_screen(screen));
        const std::vector<std::string> rows = screen_rows(screen);
        EXPECT_TRUE(std::all_of(rows.begin() + screen.row, rows.end(), [](const std::string& row) { return row.empty(); }))
            << "the cursor on row " << screen.row << " of the text";
        const std::vector<std::string> lines = normal_screen_lines(screen);
        EXPECT_EQ(std::count(lines.begin(), lines.end(), pause_prompt), 1);
        kill(program, SIGCONT);
        ASSERT_TRUE(wait_for_text(session, "(*)目的のサーバーが稼働状態か調べる")) << "shown again";
        ASSERT_NO_FATAL_FAILURE(quit_from(session, "PING"));
    }
}

}  // namespace
