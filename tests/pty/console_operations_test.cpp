// The console operations one by one on a real terminal, through a small
// driver program: keys, the address line, and commands run by the built-in
// interpreter or by COMSPEC, with the terminal's modes at each step.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "console/posix/pure/terminal_screens.h"
#include "console/token_reader.h"
#include "pty_session.h"
#include "stand_in_tools.h"
#include "support/case_names.h"
#include "test_environment.h"

namespace {

using case_printing::PrintTo;  // NOLINT(misc-unused-using-decls): GoogleTest finds it by the case type

pty_options driver(std::vector<std::string> steps, std::vector<std::string> extra_environment = {}) {
    pty_options options;
    options.arguments = {NETOMIRU_CONSOLE_DRIVER};
    options.arguments.insert(options.arguments.end(), steps.begin(), steps.end());
    options.environment = test_environment();
    options.environment.insert(options.environment.end(), extra_environment.begin(), extra_environment.end());
    return options;
}

void expect_ended_well(pty_session& session) {
    ASSERT_TRUE(wait_for_exit(session));
    ASSERT_TRUE(WIFEXITED(session.wait_status)) << "wait status " << session.wait_status;
    EXPECT_EQ(WEXITSTATUS(session.wait_status), 0);
    EXPECT_EQ(modes_difference(session.modes_at_start, current_modes(session)), "");
}

void expect_killed_by_interrupt(pty_session& session) {
    ASSERT_TRUE(wait_for_exit(session));
    ASSERT_TRUE(WIFSIGNALED(session.wait_status)) << "wait status " << session.wait_status;
    EXPECT_EQ(WTERMSIG(session.wait_status), SIGINT);
    EXPECT_EQ(modes_difference(session.modes_at_start, current_modes(session)), "");
}

struct key_case {
    const char* name;
    std::string typed;
    int key_count;
    std::string expected;  // the driver's lines
};

class ReadKey : public testing::TestWithParam<key_case> {};

TEST_P(ReadKey, GivesTheCodesOfTheTypedKeys) {
    const key_case& c = GetParam();
    pty_session session;
    ASSERT_TRUE(start_pty_session(session, driver(std::vector<std::string>(static_cast<std::size_t>(c.key_count), "key"))));
    ASSERT_TRUE(wait_for_modes(session, in_key_mode(session.modes_at_start)));
    send_bytes(session, c.typed);
    expect_ended_well(session);
    EXPECT_EQ(session.output, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    OnATerminal, ReadKey,
    testing::Values(key_case{"enter_is_13_not_10", "\r", 1, "key=13\r\n"},
                    key_case{"ctrl_c_is_3", "\x03", 1, "key=3\r\n"},
                    key_case{"ctrl_s_and_ctrl_q_are_keys", "\x13\x11", 2, "key=19\r\nkey=17\r\n"},
                    key_case{"backspace_127_is_8", "\x7f", 1, "key=8\r\n"},
                    key_case{"ctrl_up_is_two_codes", "\x1b[1;5A", 2, "key=0\r\nkey=141\r\n"},
                    key_case{"f2_never_q", "\x1bOQq", 3, "key=0\r\nkey=60\r\nkey=113\r\n"},
                    key_case{"japanese_bytes_negative", "\xe3\x81\x82", 3, "key=-29\r\nkey=-127\r\nkey=-126\r\n"},
                    // Nothing follows the ESC: after the wait it is the Esc key.
                    key_case{"lone_escape", "\x1b", 1, "key=27\r\n"},
                    // Typed at once: what comes after an Alt key is the next key; an ESC
                    // before a whole sequence is Alt with its key (rxvt's Alt+Up).
                    key_case{"alt_x_then_q", "\x1bxq", 3, "key=0\r\nkey=45\r\nkey=113\r\n"},
                    key_case{"escape_before_up_is_alt_up", "\x1b\x1b[A", 2, "key=0\r\nkey=152\r\n"}),
    [](const testing::TestParamInfo<key_case>& key_info) { return std::string(key_info.param.name); });

// The prompt reads in tool mode, echoing what its own line editing keeps.
auto in_tool_mode_of(const pty_session& session) { return in_tool_mode(session.modes_at_start); }

TEST(ReadToken, EditsItsOwnLineAndRunCommandDropsTheRest) {
    pty_session session;
    ASSERT_TRUE(start_pty_session(session, driver({"token", "run:cls", "token"})));
    ASSERT_TRUE(wait_for_text(session, "token?\r\n"));
    ASSERT_TRUE(wait_for_modes(session, in_tool_mode_of(session)));
    send_bytes(session, "host.example  second word\r");
    ASSERT_TRUE(wait_for_text(session, paste_marks_on + "host.example  second word\r\n" + paste_marks_off +
                                           "token=host.example\r\n"));
    ASSERT_TRUE(wait_for_text(session, "status=0\r\n"));
    ASSERT_TRUE(wait_for_text(session, "token?\r\n"));
    send_bytes(session, "\r  \rnext\r");
    ASSERT_TRUE(wait_for_text(session, paste_marks_on + "\r\n  \r\nnext\r\n" + paste_marks_off + "token=next\r\n"));
    expect_ended_well(session);
}

// Keys typed at the prompt, a piece at a time (each after the echo of the one
// before, so that a lone Esc stays the Esc key), the echo each piece gives,
// and the token read from the delivered line.
struct echo_piece {
    std::string typed;
    std::string echo;
};

struct echo_case {
    const char* name;
    const char* lang;
    std::vector<echo_piece> pieces;
    std::string token;
};

class LineEditingOnATerminal : public testing::TestWithParam<echo_case> {};

TEST_P(LineEditingOnATerminal, EchoesWhatTheLineKeeps) {
    const echo_case& c = GetParam();
    pty_options options = driver({"token"});
    options.environment = test_environment(c.lang);
    std::string locales;
    if (std::string(c.lang) == "ja_JP.eucJP") {
        locales = fresh_file_path("locales");
        const std::string make_locale =
            "mkdir " + locales + " && localedef -i ja_JP -f EUC-JP " + locales + "/ja_JP.eucJP 2>/dev/null";
        if (std::system(make_locale.c_str()) != 0) GTEST_SKIP() << "localedef cannot make ja_JP.eucJP";
        options.environment.push_back("LOCPATH=" + locales);
    }
    pty_session session;
    ASSERT_TRUE(start_pty_session(session, options));
    ASSERT_TRUE(wait_for_text(session, "token?\r\n"));
    const std::size_t echo_start = session.searched_up_to;
    std::string echo;
    for (const echo_piece& piece : c.pieces) {
        send_bytes(session, piece.typed);
        echo += piece.echo;
        ASSERT_TRUE(wait_for_text(session, piece.echo)) << session.output.substr(echo_start);
    }
    ASSERT_TRUE(wait_for_text(session, "token=" + c.token + "\r\n"));
    EXPECT_EQ(session.output.substr(echo_start), paste_marks_on + echo + paste_marks_off + "token=" + c.token + "\r\n");
    expect_ended_well(session);
    if (!locales.empty()) std::system(("rm -rf " + locales).c_str());
}

INSTANTIATE_TEST_SUITE_P(
    Keys, LineEditingOnATerminal,
    testing::Values(
        echo_case{"full_width_erased_by_one_backspace_utf8", "C.UTF-8",
                  {{"ab日", "ab日"}, {"\x7f", "\x1b[3G\x1b[J"}, {"\r", "\r\n"}}, "ab"},
        echo_case{"full_width_erased_by_one_backspace_euc_jp", "ja_JP.eucJP",
                  {{"ab\xc6\xfc", "ab\xc6\xfc"}, {"\x7f", "\x1b[3G\x1b[J"}, {"\r", "\r\n"}}, "ab"},
        echo_case{"arrows_move_within_the_line", "C.UTF-8",
                  {{"ac\x1b[Db", "ac\x1b[2Gbc\x1b[3G"}, {"\x1b[H\x1b[3~", "\x1b[Gbc\x1b[J\x1b[G"},
                   {"\x1bOF!\r", "\x1b[3G!\r\n"}},
                  "bc!"},
        // Ctrl+Up, F2, F5, Alt+x, an unknown sequence, Ctrl+A: never echoed, nothing changed.
        echo_case{"other_keys_are_consumed_whole", "C.UTF-8",
                  {{"a\x1b[1;5A\x1bOQ\x1b[15~\x1bx\x1b[99;9z\x01" "b\r", "ab\r\n"}}, "ab"},
        // A Tab is white space, as from a pipe: the word ends there.
        echo_case{"tab_ends_the_word", "C.UTF-8", {{"a\tb\r", "a b\r\n"}}, "a"},
        echo_case{"escape_clears_the_line", "C.UTF-8",
                  {{"abc", "abc"}, {"\x1b", "\x1b[G\x1b[J"}, {"d\r", "d\r\n"}}, "d"},
        echo_case{"ctrl_u_clears_the_line", "C.UTF-8", {{"ab\x15" "c\r", "ab\x1b[G\x1b[Jc\r\n"}}, "c"},
        echo_case{"line_feed_ends_the_line_too", "C.UTF-8", {{"xy\n", "xy\r\n"}}, "xy"}),
    [](const testing::TestParamInfo<echo_case>& case_info) { return std::string(case_info.param.name); });

TEST(ReadToken, CtrlDEndsOnePromptOnlyAndUpRecallsAnEarlierLine) {
    pty_session session;
    ASSERT_TRUE(start_pty_session(session, driver({"token", "token", "token"})));
    ASSERT_TRUE(wait_for_text(session, "token?\r\n"));
    send_bytes(session, "\x04");  // Ctrl+D on an empty line
    ASSERT_TRUE(wait_for_text(session, paste_marks_on + "\r\n" + paste_marks_off + "token=<end>\r\ntoken?\r\n"));
    send_bytes(session, "first\r");
    ASSERT_TRUE(wait_for_text(session, paste_marks_off + "token=first\r\ntoken?\r\n"));
    send_bytes(session, "\x1b[A\r");
    ASSERT_TRUE(wait_for_text(session, "first\r\n" + paste_marks_off + "token=first\r\n"));
    expect_ended_well(session);
}

TEST(ReadToken, CtrlZDeliversWhatCameBeforeAndEndsTheInputForTheRun) {
    pty_session session;
    ASSERT_TRUE(start_pty_session(session, driver({"token", "token", "key"})));
    ASSERT_TRUE(wait_for_text(session, "token?\r\n"));
    send_bytes(session, "ab\x1a");
    // The next prompt ends at once; the key after it is read as a key.
    ASSERT_TRUE(wait_for_text(session, "ab\r\n" + paste_marks_off + "token=ab\r\ntoken?\r\ntoken=<end>\r\n"));
    send_bytes(session, "\r");
    ASSERT_TRUE(wait_for_text(session, "key=13\r\n"));
    expect_ended_well(session);
}

// Of a line of any length the first word is the token and the rest is
// thrown away through its line break: no byte of it is a later token, and
// the next line is the next prompt's.
TEST(ReadToken, FromAFileReadsNoFurtherThanTheCurrentLineAndTakesOnlyTheFirstWordOfALongLine) {
    // Whatever a read took past the first line would be lost with its rest.
    const std::string input = fresh_file_path("input");
    std::FILE* file = std::fopen(input.c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fputs("  first rest of line\n\nsecond\n", file);
    std::fputs(("127.0.0.1 " + std::string(5000, 'x') + "\n").c_str(), file);
    std::fputs((std::string(100000, 'a') + "\nthird").c_str(), file);
    std::fclose(file);
    pty_options options = driver({"token", "run:cls", "token", "run:cls", "token", "run:cls", "token", "run:cls",
                                  "token", "token"});
    options.standard_input_file = input;
    pty_session session;
    ASSERT_TRUE(start_pty_session(session, options));
    expect_ended_well(session);
    EXPECT_NE(session.output.find("token=first\r\n"), std::string::npos) << session.output;
    EXPECT_NE(session.output.find("token=second\r\n"), std::string::npos) << session.output;
    EXPECT_NE(session.output.find("token=127.0.0.1\r\n"), std::string::npos) << session.output;
    // A word is kept up to 128 bytes, longer than any address.
    EXPECT_NE(session.output.find("token=" + std::string(longest_kept_word, 'a') + "\r\n"), std::string::npos)
        << session.output;
    EXPECT_EQ(session.output.find("token=x"), std::string::npos) << session.output;
    EXPECT_NE(session.output.find("token=third\r\ntoken?\r\ntoken=<end>\r\n"), std::string::npos) << session.output;
    EXPECT_EQ(session.output.find("rest"), std::string::npos) << "a file's lines are not echoed";
}

// A line that never ends (/dev/zero) is bounded in time as in memory: each
// prompt reads at most its bound and gives a word no check passes (the
// first its first 128 bytes, the next a NUL).
TEST(ReadToken, AnEndlessLineGivesAWordNoCheckPassesAtEachPrompt) {
    pty_options options = driver({"token", "run:cls", "token"});
    options.standard_input_file = "/dev/zero";
    pty_session session;
    ASSERT_TRUE(start_pty_session(session, options));
    expect_ended_well(session);
    // The driver prints the token as a C string: the NULs show as nothing.
    EXPECT_EQ(count_drawn(session, "token=\r\n"), 2u) << session.output;
}

// Ctrl+C while the prompt waits ends the program, wherever standard input is
// and even on a terminal found without signal keys.
struct interrupt_case {
    const char* name;
    std::string standard_input_file;
    bool standard_input_pipe;
    bool found_raw;
};

class CtrlCAtThePrompt : public testing::TestWithParam<interrupt_case> {};

TEST_P(CtrlCAtThePrompt, EndsTheProgram) {
    const interrupt_case& c = GetParam();
    pty_options options = driver({"token"});
    options.standard_input_file = c.standard_input_file;
    options.standard_input_pipe = c.standard_input_pipe;
    options.nonblocking = c.standard_input_pipe;  // a read that would wait is not the end of input
    if (c.found_raw) options.found_modes = [](termios& modes) { cfmakeraw(&modes); };
    pty_session session;
    ASSERT_TRUE(start_pty_session(session, options));
    ASSERT_TRUE(wait_for_text(session, "token?"));
    ASSERT_TRUE(wait_for_modes(session, in_tool_mode_of(session)));
    send_bytes(session, "127.0.0\x03");
    expect_killed_by_interrupt(session);
    EXPECT_EQ(session.output.find("token="), std::string::npos) << session.output;
}

INSTANTIATE_TEST_SUITE_P(
    Input, CtrlCAtThePrompt,
    testing::Values(interrupt_case{"terminal", "", false, false},
                    interrupt_case{"terminal_found_raw", "", false, true},
                    interrupt_case{"non_blocking_pipe", "", true, false}),
    [](const testing::TestParamInfo<interrupt_case>& case_info) { return std::string(case_info.param.name); });

// The clear is drawn in the alternate screen, entered on the first, and
// never erases the scrollback; at the end the last screen is written again
// on the normal screen, below what was there.
TEST(BuiltinInterpreter, ClearsWithAnsiSequencesAndStartsNothing) {
    pty_session session;
    ASSERT_TRUE(start_pty_session(session, driver({"run:cls", "run:cls"})));
    expect_ended_well(session);
    EXPECT_EQ(session.output, enter_alternate_screen + screen_clear + "status=0\r\n" + screen_clear + "status=0\r\n" +
                                  leave_alternate_screen + "status=0\r\n");
}

TEST(BuiltinInterpreter, TheClearIsOnTheScreenBeforeAKeyIsAwaited) {
    pty_session session;
    ASSERT_TRUE(start_pty_session(session, driver({"clear", "key"})));
    ASSERT_TRUE(wait_for_text(session, enter_alternate_screen + screen_clear));
    send_bytes(session, "\r");
    expect_ended_well(session);
    EXPECT_EQ(session.output, enter_alternate_screen + screen_clear + "key=13\r\n" + leave_alternate_screen + "key=13\r\n");
}

// A command runs in the normal screen, cleared by scrolling what it showed
// into the scrollback, with what the program drew since its clear on it; the
// next clear goes back to the alternate screen.
TEST(BuiltinInterpreter, RunsEachCommandInTheNormalScreen) {
    stand_in_directory tools;
    add_tool(tools, "ss", "#!/bin/sh\necho out\n");
    pty_options options = driver({"run:cls", "run:netstat", "key", "run:cls", "key"});
    options.environment = with_path(options.environment, tools.path);
    pty_session session;
    ASSERT_TRUE(start_pty_session(session, options));
    ASSERT_TRUE(wait_for_text(session, "out\r\nstatus=0\r\n"));
    send_bytes(session, "\r");
    ASSERT_TRUE(wait_for_text(session, enter_alternate_screen + screen_clear + "status=0\r\n"));
    send_bytes(session, "\r");
    expect_ended_well(session);
    const std::string in_normal_screen = leave_alternate_screen + scrolling_clear(options.rows) + "status=0\r\n";
    EXPECT_EQ(session.output, enter_alternate_screen + screen_clear + "status=0\r\n" + in_normal_screen +
                                  "> ss -t\r\nout\r\nstatus=0\r\n" + "key=13\r\n" + enter_alternate_screen +
                                  screen_clear + "status=0\r\nkey=13\r\n" + leave_alternate_screen +
                                  "status=0\r\nkey=13\r\n");
}

// Each line break reaches the screen as CR LF whatever the terminal's output
// modes were found: the program's own in key mode, the driver's while a tool runs.
struct line_break_case {
    const char* name;
    tcflag_t output_flags_on;
    tcflag_t output_flags_off;
};

class LineBreaks : public testing::TestWithParam<line_break_case> {};

TEST_P(LineBreaks, AreCrLfWhateverTheOutputModesWereFound) {
    const line_break_case& c = GetParam();
    stand_in_directory tools;
    add_tool(tools, "ss", "#!/bin/sh\nprintf 'one\\ntwo\\n'\n");
    pty_options options = driver({"run:cls", "run:netstat", "key"});
    options.environment = with_path(options.environment, tools.path);
    options.found_modes = [&c](termios& modes) {
        modes.c_oflag |= c.output_flags_on;
        modes.c_oflag &= ~c.output_flags_off;
    };
    pty_session session;
    ASSERT_TRUE(start_pty_session(session, options));
    ASSERT_TRUE(wait_for_text(session, "status=0\r\n> ss -t\r\none\r\ntwo\r\nstatus=0\r\n"));
    ASSERT_TRUE(wait_for_modes(session, in_key_mode(session.modes_at_start)));
    send_bytes(session, "\r");
    expect_ended_well(session);
    EXPECT_EQ(session.output, enter_alternate_screen + screen_clear + "status=0\r\n" + leave_alternate_screen +
                                  scrolling_clear(options.rows) + "status=0\r\n> ss -t\r\none\r\ntwo\r\nstatus=0\r\nkey=13\r\n");
}

INSTANTIATE_TEST_SUITE_P(
    OnATerminal, LineBreaks,
    testing::Values(line_break_case{"as_usual", 0, 0}, line_break_case{"without_onlcr", 0, ONLCR},
                    line_break_case{"with_ocrnl", OCRNL, 0}, line_break_case{"with_onlret_and_onocr", ONLRET | ONOCR, 0},
                    line_break_case{"without_opost", 0, OPOST}),
    [](const testing::TestParamInfo<line_break_case>& case_info) { return std::string(case_info.param.name); });

TEST(BuiltinInterpreter, RunsToolsWithSignalKeysOnAndEchoOff) {
    // Stand-ins: "netstat" runs ss, which shows the modes; "netstat -e" runs ip, which fails.
    stand_in_directory tools;
    add_tool(tools, "ss", "#!/bin/sh\nexec /bin/stty -a\n");
    add_tool(tools, "ip", "#!/bin/sh\nexit 1\n");
    pty_options options = driver({"run:netstat", "run:netstat -e", "run:tracert 127.0.0.1"});
    options.environment = with_path(options.environment, tools.path);
    pty_session session;
    ASSERT_TRUE(start_pty_session(session, options));
    expect_ended_well(session);
    // Ctrl+Z cannot stop the program with echo off: it waits as a key instead.
    for (const char* setting : {"isig -icanon -iexten -echo ", " -icrnl -ixon ", "opost ", " onlcr ", "susp = <undef>;"}) {
        EXPECT_NE(session.output.find(setting), std::string::npos) << setting << " in\n" << session.output;
    }
    EXPECT_NE(session.output.find("\r\nstatus=0\r\n> ip -s link\r\nstatus=1\r\n"), std::string::npos) << session.output;
    EXPECT_NE(session.output.find("「tracert」を実行できません"), std::string::npos);
    EXPECT_NE(session.output.find("status=127\r\n"), std::string::npos) << session.output;
}

TEST(BuiltinInterpreter, CtrlCWhileAToolRunsEndsTheProgram) {
    stand_in_directory tools;
    add_tool(tools, "ss", "#!/bin/sh\nexec /bin/sleep 600\n");
    pty_options options = driver({"run:netstat"});
    options.environment = with_path(options.environment, tools.path);
    pty_session session;
    ASSERT_TRUE(start_pty_session(session, options));
    ASSERT_TRUE(wait_for_text(session, "> ss -t\r\n"));
    ASSERT_TRUE(wait_for_modes(session, in_tool_mode(session.modes_at_start)));
    send_bytes(session, "\x03");
    expect_killed_by_interrupt(session);
}

TEST(Comspec, GetsSlashCAndTheLineOnTheTerminalInToolMode) {
    const std::string record = fresh_file_path("commands");
    const std::string modes = fresh_file_path("modes");
    pty_session session;
    ASSERT_TRUE(start_pty_session(
        session, driver({"run:ping -n 1 127.0.0.1", "run:cls"},
                        {std::string("COMSPEC=") + NETOMIRU_RECORDING_INTERPRETER, "NETOMIRU_TEST_RECORD=" + record,
                         "NETOMIRU_TEST_MODES=" + modes})));
    expect_ended_well(session);
    EXPECT_EQ(file_lines(record), (std::vector<std::string>{"ping -n 1 127.0.0.1", "cls"}));
    // Its "cls" in the alternate screen too, the program's last screen again on the normal one at the end.
    EXPECT_EQ(session.output, "[interpreter ran]\r\nstatus=0\r\n" + enter_alternate_screen +
                                  "[interpreter ran]\r\nstatus=0\r\n" + leave_alternate_screen + "status=0\r\n");
    const std::vector<std::string> local_modes = file_lines(modes);
    EXPECT_EQ(local_modes.size(), 2u);
    for (const std::string& recorded : local_modes)
        EXPECT_EQ(local_mode_faults(terminal_mode::tool, session.modes_at_start, recorded), "");
}

TEST(Comspec, AnInterpreterThatCannotStartGivesMinusOne) {
    pty_session session;
    ASSERT_TRUE(start_pty_session(session, driver({"run:cls"}, {"COMSPEC=/nonexistent/interpreter"})));
    expect_ended_well(session);
    EXPECT_EQ(session.output, enter_alternate_screen + "status=-1\r\n" + leave_alternate_screen + "status=-1\r\n");
}

TEST(ConsoleStop, PutsTheTerminalBackAndIsSafeToCallAgain) {
    pty_session session;
    ASSERT_TRUE(start_pty_session(session, driver({"stop", "stop"})));
    expect_ended_well(session);
    EXPECT_EQ(session.output, "stopped\r\nstopped\r\n");
}

}  // namespace
