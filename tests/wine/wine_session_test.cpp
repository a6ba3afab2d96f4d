// Windows programs in Wine's console on a pseudo-terminal: the key codes
// read_key gives for what the terminal sends, keys typed before the first
// read, Ctrl+C at a key wait, the address line, the keyboard tests that need
// a real console, and the program itself as a user walks it: keys typed in a
// burst as the first screen appears, PING of 127.0.0.1, NETSTAT's protocol
// choice, help and about pages, commands run through Wine's cmd.exe, "q" out
// with status 0.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <clocale>
#include <iostream>
#include <string>
#include <vector>

#include "pty_session.h"
#include "test_environment.h"

namespace {

// Wine's console reads xterm's sequences.
const std::string down = "\x1b[B";
const std::string up = "\x1b[A";
const std::string enter = "\r";
const std::string pause_prompt = "なにかキーを押してください";

// Wine gets the terminal in UTF-8, and a prefix that the windows build made.
// Its console's code page follows LANG: 437 for C.UTF-8, 932 for ja_JP.UTF-8.
pty_options under_wine(const char* program, const std::string& lang = "C.UTF-8") {
    pty_options options;
    options.arguments = {NETOMIRU_WINE, program};
    options.environment = test_environment(lang);
    options.environment.push_back("WINEDEBUG=-all");
    options.environment.push_back(std::string("WINEPREFIX=") + NETOMIRU_WINEPREFIX);
    return options;
}

// Wine's console reads the terminal in a raw mode of its own once a program
// has begun to read console input. Before that the terminal cooks and echoes
// what is typed (Enter becomes LF); console_start begins it, but from another
// thread of the console, so a test types only once the terminal is raw.
bool console_reads_the_terminal(pty_session& session) {
    return wait_for_modes(session, [](const termios& modes) { return (modes.c_lflag & (ICANON | ECHO)) == 0; });
}

// Starts the console driver and waits until it has begun: "keys:" is shown
// and the console reads the terminal.
void start_driver(pty_session& session, const std::string& lang = "C.UTF-8") {
    ASSERT_TRUE(start_pty_session(session, under_wine(NETOMIRU_WINDOWS_CONSOLE_DRIVER, lang)));
    ASSERT_TRUE(wait_for_text(session, "keys:")) << session.output;
    ASSERT_TRUE(console_reads_the_terminal(session)) << session.output;
}

// Ends with status 0, and nothing of Wine's own came between the program's
// lines: without a home it can write, its font library complains on the
// terminal at every start (as an ordinary user, whose HOME a test must give).
void expect_ended_with_status_zero(pty_session& session) {
    ASSERT_TRUE(wait_for_exit(session)) << session.output;
    ASSERT_TRUE(WIFEXITED(session.wait_status)) << "wait status " << session.wait_status;
    EXPECT_EQ(WEXITSTATUS(session.wait_status), 0);
    EXPECT_EQ(count_of(session, "Fontconfig"), 0u) << session.output;
}

struct key_case {
    const char* name;
    std::string typed;
    std::vector<int> codes;
};

// Types each key once the previous one has been read, so a lone ESC is not
// taken as the start of the next key's sequence.
void expect_key_codes(pty_session& session, const std::vector<key_case>& cases) {
    for (const key_case& key : cases) {
        send_bytes(session, key.typed);
        for (int code : key.codes) {
            ASSERT_TRUE(wait_for_text(session, "key " + std::to_string(code) + "\r")) << key.name << "\n" << session.output;
        }
    }
}

// Ends the driver's keys with "x", then types two address lines: the
// console's line mode echoes them, and the rest of the first is gone before
// the second is read.
void finish_keys_and_lines(pty_session& session) {
    send_bytes(session, "x");
    ASSERT_TRUE(wait_for_text(session, "line:")) << session.output;
    send_bytes(session, "  first second\r");
    ASSERT_TRUE(wait_for_text(session, "  first second")) << "echo\n" << session.output;
    ASSERT_TRUE(wait_for_text(session, "token first\r")) << session.output;
    ASSERT_TRUE(wait_for_text(session, "command ran")) << session.output;
    send_bytes(session, "third\r");
    ASSERT_TRUE(wait_for_text(session, "token third\r")) << session.output;
    ASSERT_TRUE(wait_for_text(session, "done")) << session.output;
    expect_ended_with_status_zero(session);
}

TEST(WineConsole, KeysGiveThePcCodesAndTheLineItsFirstToken) {
    pty_session session;
    ASSERT_NO_FATAL_FAILURE(start_driver(session));
    expect_key_codes(session, {
        {"up", "\x1b[A", {0, 72}},
        {"down", "\x1b[B", {0, 80}},
        {"up in application mode", "\x1bOA", {0, 72}},
        {"left", "\x1b[D", {0, 75}},
        {"right", "\x1b[C", {0, 77}},
        {"home", "\x1b[H", {0, 71}},
        {"end", "\x1b[F", {0, 79}},
        {"home in application mode", "\x1bOH", {0, 71}},
        {"end in application mode", "\x1bOF", {0, 79}},
        {"page up", "\x1b[5~", {0, 73}},
        {"page down", "\x1b[6~", {0, 81}},
        {"insert", "\x1b[2~", {0, 82}},
        {"delete", "\x1b[3~", {0, 83}},
        {"f1", "\x1bOP", {0, 59}},
        {"f2, never the letter Q", "\x1bOQ", {0, 60}},
        {"f10", "\x1b[21~", {0, 68}},
        {"f5", "\x1b[15~", {0, 63}},
        {"f11", "\x1b[23~", {0, 133}},
        {"f12", "\x1b[24~", {0, 134}},
        {"shift f2", "\x1b[1;2Q", {0, 85}},
        {"ctrl f1", "\x1b[1;5P", {0, 94}},
        {"ctrl up", "\x1b[1;5A", {0, 141}},
        {"ctrl home", "\x1b[1;5H", {0, 119}},
        {"ctrl insert", "\x1b[2;5~", {0, 146}},
        {"alt down", "\x1b[1;3B", {0, 160}},
        {"alt right", "\x1b[1;3C", {0, 157}},
        {"shift tab", "\x1b[Z", {0, 15}},
        {"alt q", "\x1bq", {0, 16}},
        {"alt 1", "\x1b" "1", {0, 120}},
        {"alt minus", "\x1b-", {0, 130}},
        {"alt equals", "\x1b=", {0, 131}},
        {"alt enter", "\x1b\r", {0, 28}},
        {"alt backspace", "\x1b\x7f", {0, 14}},
        {"alt escape", "\x1b\x1b", {0, 1}},
        {"alt tab", "\x1b\t", {0, 165}},
        {"ctrl enter, or a terminal's LF", "\n", {10}},
        {"enter", "\r", {13}},
        {"backspace", "\x7f", {8}},
        {"tab", "\t", {9}},
        {"ctrl a", "\x01", {1}},
        {"q", "q", {113}},
        {"shift q", "Q", {81}},
        {"digit", "7", {55}},
        {"escape alone", "\x1b", {27}},
    });
    finish_keys_and_lines(session);
}

TEST(WineConsole, KeysTypedBeforeTheFirstReadAreKeysInOrder) {
    pty_session session;
    ASSERT_NO_FATAL_FAILURE(start_driver(session));
    // The driver runs a command before its first read: the console read the
    // terminal before it, from console_start on, or the terminal would echo
    // these keys and turn Enter into LF (the key 10).
    EXPECT_EQ(count_of(session, "before the first read"), 0u) << session.output;
    send_bytes(session, down + "\r" + "ab" + up);
    for (int code : {0, 80, 13, 97, 98, 0, 72}) {
        ASSERT_TRUE(wait_for_text(session, "key " + std::to_string(code) + "\r")) << code << "\n" << session.output;
    }
    EXPECT_EQ(count_of(session, "ab"), 0u) << "echoed\n" << session.output;
    finish_keys_and_lines(session);
}

// Wine's terminal makes Ctrl+C a signal before the console sees it, so it
// never is the key 3 there; while a key is awaited it ends nothing.
TEST(WineConsole, CtrlCAtAKeyWaitEndsNothing) {
    pty_session session;
    ASSERT_NO_FATAL_FAILURE(start_driver(session));
    send_bytes(session, "a");
    ASSERT_TRUE(wait_for_text(session, "key 97\r")) << session.output;
    send_bytes(session, "\x03");
    send_bytes(session, "b");
    ASSERT_TRUE(wait_for_text(session, "key 98\r")) << session.output;
    EXPECT_EQ(count_of(session, "key 3\r"), 0u) << session.output;
    finish_keys_and_lines(session);
}

// At the address prompt Ctrl+C ends the program: "z" echoed shows that the
// console's line input reads, Ctrl+C no longer ignored.
TEST(WineConsole, CtrlCAtTheAddressPromptEndsTheProgram) {
    pty_session session;
    ASSERT_NO_FATAL_FAILURE(start_driver(session));
    send_bytes(session, "x");
    ASSERT_TRUE(wait_for_text(session, "line:")) << session.output;
    send_bytes(session, "z");
    ASSERT_TRUE(wait_for_text(session, "z")) << session.output;
    send_bytes(session, "\x03");
    ASSERT_TRUE(wait_for_exit(session)) << session.output;
    EXPECT_EQ(count_of(session, "token"), 0u) << session.output;
}

// The printable text of a terminal's output: Wine's console puts cursor
// sequences between the characters a program writes one at a time, and
// draws blanks as sequences.
std::string without_control_sequences(const std::string& output) {
    std::string text;
    for (std::size_t i = 0; i < output.size(); ++i) {
        if (output[i] == '\x1b' && i + 1 < output.size() && output[i + 1] == '[') {
            i += 2;
            while (i < output.size() && (output[i] < 0x40 || output[i] > 0x7e)) ++i;
        } else {
            text += output[i];
        }
    }
    return text;
}

TEST(WineConsole, KeyboardTestsOnARealConsolePass) {
    pty_session session;
    pty_options options = under_wine(NETOMIRU_WINDOWS_KEYBOARD_TESTS);
    options.arguments.push_back("--gtest_color=no");
    ASSERT_TRUE(start_pty_session(session, options));
    expect_ended_with_status_zero(session);
    // Wine's process ends with status 0 also when a console control event
    // ends it: only the summary tells that every test ran.
    const std::string text = without_control_sequences(session.output);
    EXPECT_NE(text.find("PASSED"), std::string::npos) << text;
    EXPECT_EQ(text.find("FAILED"), std::string::npos) << text;
}

TEST(WineConsole, AJapaneseCharacterGivesItsTwoShiftJisBytesAsNegativeCodes) {
    if (std::setlocale(LC_ALL, "ja_JP.UTF-8") == nullptr) {
        GTEST_SKIP() << "locale ja_JP.UTF-8 not generated: Wine's console needs it for code page 932";
    }
    std::setlocale(LC_ALL, "C");
    pty_session session;
    ASSERT_NO_FATAL_FAILURE(start_driver(session, "ja_JP.UTF-8"));
    // あ is 0x82 0xA0 in Shift_JIS, the full-width space 0x81 0x40.
    expect_key_codes(session, {{"hiragana a", "あ", {-126, -96}}, {"full-width space", "\u3000", {-127, 64}}});
    finish_keys_and_lines(session);
}

// One step of a walk through the program: keys typed, then texts that must
// appear in this order.
struct step {
    std::string typed;
    std::vector<std::string> shown;
};

// Starts the program, walks the steps, and expects the last to end it with status 0.
void walk_the_program(const std::vector<step>& steps, const std::string& lang = "C.UTF-8") {
    pty_session session;
    ASSERT_TRUE(start_pty_session(session, under_wine(NETOMIRU_WINDOWS_PROGRAM, lang)));
    ASSERT_TRUE(console_reads_the_terminal(session)) << session.output;
    for (const step& next : steps) {
        send_bytes(session, next.typed);
        for (const std::string& text : next.shown) {
            ASSERT_TRUE(wait_for_text(session, text)) << "after " << next.typed << ": " << text << "\n" << session.output;
        }
    }
    expect_ended_with_status_zero(session);
}

TEST(WineSession, MenuArrowsAboutPageAndQuit) {
    walk_the_program({
        {"", {"ネトミル（ネットワーク）Ver2.00", "(*)PING"}},
        {down, {"(*)TRACERT"}},
        // Typed ahead in one go: the keys wait in the console's input buffer, none is lost.
        {down + down + down + down + down, {"(*)このソフトについて"}},
        {enter, {"「ネトミル(ネットワーク)Ver2.00」", "ネトミル開発チーム", pause_prompt}},
        {up, {"(*)このソフトについて"}},  // a two-code key ends the pause whole
        {"q", {}},
    });
}

TEST(WineSession, ABurstAsTheFirstScreenAppearsThenNetstatProtocolChoiceAndHelp) {
    walk_the_program({
        {"", {"(*)PING"}},
        // Ctrl+C at the menu ends nothing; then arrows and Enter in one go, at once.
        {"\x03", {}},
        {down + down + up + down + down + enter, {"(*)現在有効な接続を表示する"}},
        {down + down + down + enter, {"TCPかUDPの選択", "(*)TCP"}},
        {down + enter, {"「netstat -p udp」を実行しました。", pause_prompt}},
        {"x", {"(*)プロトコルレベルの統計情報を表示"}},
        {down + down + enter, {"「NETSTAT」", pause_prompt}},
        {"x", {"(*)ヘルプ"}},
        {"q", {"(*)NETSTAT"}},
        {"q", {}},
    });
}

// Ctrl+C at the TRACERT prompt ends the program at once, with the status a
// Ctrl+C gives and nothing more printed: never 入力エラー, whichever comes
// first, the program's own thread, whose line read the Ctrl+C ended, or the
// console's control routine. "z" echoed shows that the line is being read.
TEST(WineSession, CtrlCAtTheTracertPromptEndsTheProgram) {
    pty_session session;
    ASSERT_TRUE(start_pty_session(session, under_wine(NETOMIRU_WINDOWS_PROGRAM)));
    ASSERT_TRUE(console_reads_the_terminal(session)) << session.output;
    ASSERT_TRUE(wait_for_text(session, "(*)PING")) << session.output;
    send_bytes(session, down + enter);
    ASSERT_TRUE(wait_for_text(session, "(*)指定アドレスの経路表示")) << session.output;
    send_bytes(session, enter);
    ASSERT_TRUE(wait_for_text(session, "アドレス:")) << session.output;
    send_bytes(session, "z");
    ASSERT_TRUE(wait_for_text(session, "z")) << session.output;
    send_bytes(session, "\x03");
    ASSERT_TRUE(wait_for_exit(session)) << session.output;
    EXPECT_EQ(count_of(session, "入力エラー"), 0u) << session.output;
    EXPECT_EQ(count_of(session, pause_prompt), 0u) << session.output;
    // Wine's own handling of Ctrl+C gives 0; the program's own end gives
    // STATUS_CONTROL_C_EXIT, of which Wine passes on the low byte.
    ASSERT_TRUE(WIFEXITED(session.wait_status)) << "wait status " << session.wait_status;
    EXPECT_TRUE(WEXITSTATUS(session.wait_status) == 0 || WEXITSTATUS(session.wait_status) == 0x3A)
        << WEXITSTATUS(session.wait_status);
}

// Wine's ping sends ICMP on a raw socket, or where that is not allowed on an
// unprivileged ICMP socket, which only the kernel's net.ipv4.ping_group_range
// allows (Debian allows no group by default). The test changes no setting: it
// asks the kernel what this user may open, as Wine will, and expects Wine's
// ping to say what it got: four replies, or four failures of its own.
bool icmp_sockets_allowed() {
    for (const int type : {SOCK_RAW, SOCK_DGRAM}) {
        const int socket_descriptor = socket(AF_INET, type, IPPROTO_ICMP);
        if (socket_descriptor >= 0) {
            close(socket_descriptor);
            return true;
        }
    }
    return false;
}

TEST(WineSession, PingOfLoopbackRunsWinesPingThroughItsCmd) {
    const bool allowed = icmp_sockets_allowed();
    if (!allowed) {
        const std::vector<std::string> range = file_lines("/proc/sys/net/ipv4/ping_group_range");
        std::cout << "note: this user may open no ICMP socket (net.ipv4.ping_group_range "
                  << (range.empty() ? "unreadable" : range.front())
                  << "): Wine's ping can only fail, and the test expects it to say so\n";
    }
    const std::string statistics = allowed ? "Received = 4" : "Received = 0";
    walk_the_program({
        {"", {"(*)PING"}},
        {enter + enter, {"アドレス:"}},
        // The console's line mode echoes the line; the second word is dropped.
        {"127.0.0.1 second\r",
         {"127.0.0.1 second", "Pinging 127.0.0.1", allowed ? "Reply from 127.0.0.1" : "Ping statistics for 127.0.0.1",
          "Sent = 4, " + statistics, "「ping 127.0.0.1」を実行しました。", pause_prompt}},
        {"x", {"(*)目的のサーバーが稼働状態か調べる"}},
        {"q", {"(*)PING"}},
        {"q", {}},
    });
}

// In code page 932 the second byte of "Ｒ" (0x82 0x71) is "q" and that of
// "参" (0x8E 0x51) is "Q": a character is one key that no menu acts on.
TEST(WineSession, JapaneseCharactersWithTheBytesOfQOnlyRedraw) {
    if (std::setlocale(LC_ALL, "ja_JP.UTF-8") == nullptr) {
        GTEST_SKIP() << "locale ja_JP.UTF-8 not generated: Wine's console needs it for code page 932";
    }
    std::setlocale(LC_ALL, "C");
    walk_the_program(
        {
            {"", {"(*)PING"}},
            {"Ｒ", {"(*)PING"}},
            {down, {"(*)TRACERT"}},
            {up + enter, {"(*)目的のサーバーが稼働状態か調べる"}},
            {"参", {"(*)目的のサーバーが稼働状態か調べる"}},
            {down + down + enter, {"「PING」", pause_prompt}},
            {"参", {"(*)ヘルプ"}},  // ends the pause whole
            {"q", {"(*)PING"}},
            {"q", {}},
        },
        "ja_JP.UTF-8");
}

TEST(WineSession, IpconfigRunsWinesIpconfigThroughItsCmdAndReportsTheLine) {
    walk_the_program({
        {"", {"(*)PING"}},
        {down + down, {"(*)IPCONFIG"}},
        {enter, {"(*)自IPの表示"}},
        // The key for the pause is typed ahead: it waits through "cls" and ipconfig.
        // Wine's ipconfig lists the loopback interface; the report line follows its output.
        {"\rx", {"127.0.0.1", "「ipconfig」を実行しました。", pause_prompt, "(*)自IPの表示"}},
        {"q", {"(*)IPCONFIG"}},
        {"q", {}},
    });
}

}  // namespace
