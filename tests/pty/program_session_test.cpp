// The built program on a real terminal: what the screen shows, the command
// lines the interpreter receives, keys typed ahead, and the terminal's modes
// after every way the program can end.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

#include "pty_session.h"
#include "recording_program.h"
#include "stand_in_tools.h"
#include "test_environment.h"

namespace {

const std::string up = "\x1b[A";
const std::string down = "\x1b[B";
const std::string down_application_mode = "\x1bOB";
const std::string about_first_line = "「ネトミル(ネットワーク)Ver2.00」";
const std::string pause_prompt = "なにかキーを押してください";

struct interpreter_files {
    std::string record = fresh_file_path("commands");
    std::string modes = fresh_file_path("modes");
};

pty_options program_with_interpreter(const interpreter_files& files) {
    pty_options options = program_with(test_environment());
    options.environment.push_back(std::string("COMSPEC=") + NETOMIRU_RECORDING_INTERPRETER);
    options.environment.push_back("NETOMIRU_TEST_RECORD=" + files.record);
    options.environment.push_back("NETOMIRU_TEST_MODES=" + files.modes);
    return options;
}

// COMSPEC unset: the built-in interpreter clears the screen itself, and the
// terminal stays in key mode from start to end.
pty_options program_alone(const std::string& lang = "C.UTF-8") {
    pty_options options = program_with(test_environment(lang));
    return options;
}

void expect_ended_with_status(const pty_session& session, int status) {
    ASSERT_TRUE(session.exited);
    ASSERT_TRUE(WIFEXITED(session.wait_status)) << "wait status " << session.wait_status;
    EXPECT_EQ(WEXITSTATUS(session.wait_status), status);
}

TEST(ProgramSession, MenuArrowAboutPageAndQuitThroughTheInterpreter) {
    interpreter_files files;
    pty_session session;
    ASSERT_TRUE(start_pty_session(session, program_with_interpreter(files)));
    ASSERT_TRUE(wait_for_text(session, "(*)PING\r\n"));
    EXPECT_EQ(mode_faults(terminal_mode::key, session.modes_at_start, current_modes(session)), "");

    send_bytes(session, down);
    ASSERT_TRUE(wait_for_text(session, "(*)TRACERT\r\n"));
    for (const char* marked : {"(*)IPCONFIG", "(*)NETSTAT", "(*)NSLOOKUP", "(*)各コマンドのヘルプ", "(*)このソフトについて"}) {
        send_bytes(session, down);
        ASSERT_TRUE(wait_for_text(session, marked)) << "waiting for " << marked;
    }
    send_bytes(session, "\r");
    ASSERT_TRUE(wait_for_text(session, about_first_line + "\r\n"));
    ASSERT_TRUE(wait_for_text(session, pause_prompt));
    send_bytes(session, up);  // a two-code key ends the pause whole
    ASSERT_TRUE(wait_for_text(session, "(*)このソフトについて"));
    send_bytes(session, "q");
    ASSERT_TRUE(wait_for_exit(session));
    expect_ended_with_status(session, 0);

    // The menu, six moves, the page and the menu again: nine clears, nothing else.
    EXPECT_EQ(file_lines(files.record), std::vector<std::string>(9, "cls"));
    // The interpreter ran in tool mode: no echo, no line editing, signal keys as found.
    const std::vector<std::string> local_modes = file_lines(files.modes);
    EXPECT_EQ(local_modes.size(), 9u);
    for (const std::string& recorded : local_modes)
        EXPECT_EQ(local_mode_faults(terminal_mode::tool, session.modes_at_start, recorded), "");
    EXPECT_EQ(modes_difference(session.modes_at_start, current_modes(session)), "");
    EXPECT_EQ(session.output.find(screen_clear), std::string::npos) << "the interpreter clears, not the program";
}

TEST(ProgramSession, KeysTypedAheadAreAllDeliveredInOrderWithoutEcho) {
    pty_session session;
    ASSERT_TRUE(start_pty_session(session, program_alone()));
    ASSERT_TRUE(wait_for_text(session, "(*)PING"));
    // Down six times in both cursor modes, Enter on the about page, "z" ends
    // its pause, down to "終了" and Enter: only this order ends the program.
    std::string typed;
    for (int i = 0; i < 3; ++i) typed += down + down_application_mode;
    typed += "\r" "z" + down + "\r";
    send_bytes(session, typed);
    ASSERT_TRUE(wait_for_exit(session));
    expect_ended_with_status(session, 0);

    EXPECT_NE(session.output.find(about_first_line), std::string::npos);
    EXPECT_NE(session.output.find("(*)終了"), std::string::npos);
    EXPECT_EQ(session.output.find('z'), std::string::npos) << "a typed key was echoed";
    EXPECT_EQ(session.output.find("^["), std::string::npos) << "an escape sequence was echoed";
    EXPECT_EQ(session.output.find("[B"), std::string::npos) << "an escape sequence was echoed";
    // The menu, six moves, the page, the menu and one more move: ten screens cleared.
    EXPECT_EQ(count_of(session, screen_clear), 10u);
    EXPECT_EQ(modes_difference(session.modes_at_start, current_modes(session)), "");
}

// Where the terminal has no alternate screen (the Linux console, dumb, a
// VT), every screen is drawn in the one screen as before, each run on a
// screen cleared the same way, and no clear erases the scrollback.
TEST(ProgramSession, WithoutAnAlternateScreenAllIsDrawnInTheOneScreen) {
    for (const char* term : {"TERM=linux", "TERM=dumb", "TERM=vt100"}) {
        SCOPED_TRACE(term);
        stand_in_directory tools;
        add_tool(tools, "ip");
        std::vector<std::string> environment = with_path(test_environment(), tools.path);
        std::replace(environment.begin(), environment.end(), std::string("TERM=xterm"), std::string(term));
        pty_session session;
        ASSERT_TRUE(start_pty_session(session, program_with(environment)));
        ASSERT_TRUE(wait_for_text(session, "(*)PING\r\n"));
        send_bytes(session, down + down + "\r");
        ASSERT_TRUE(wait_for_text(session, "(*)自IPの表示"));
        send_bytes(session, "\r");
        ASSERT_TRUE(wait_for_text(session, pause_prompt));
        send_bytes(session, "xqq");
        ASSERT_TRUE(wait_for_exit(session));
        expect_ended_with_status(session, 0);
        EXPECT_EQ(count_of(session, "\x1b[?1049"), 0u) << session.output;
        EXPECT_EQ(count_of(session, "\x1b[3J"), 0u) << session.output;
        EXPECT_EQ(count_of(session, screen_clear + "> ip "), 1u) << "the run on a cleared screen\n" << session.output;
        // The main menu, two moves, IPCONFIG, the clear before the run, IPCONFIG and the main menu again.
        EXPECT_EQ(count_of(session, screen_clear), 7u);
    }
}

TEST(ProgramSession, TextsAreUtf8InTheCLocale) {
    pty_session session;
    ASSERT_TRUE(start_pty_session(session, program_alone("")));
    ASSERT_TRUE(wait_for_text(session, "ネトミル（ネットワーク）Ver2.00\r\n"));
    send_bytes(session, "Q");
    ASSERT_TRUE(wait_for_exit(session));
    expect_ended_with_status(session, 0);
}

TEST(ProgramSession, TextsAreEucJpInAnEucJpLocale) {
    // The program is linked statically: its iconv must still find the
    // system's converters. The locale is made for this test alone.
    const std::string locales = fresh_file_path("locales");
    const std::string make_locale =
        "mkdir " + locales + " && localedef -i ja_JP -f EUC-JP " + locales + "/ja_JP.eucJP 2>/dev/null";
    if (std::system(make_locale.c_str()) != 0) GTEST_SKIP() << "localedef cannot make ja_JP.eucJP";
    pty_options options = program_alone("ja_JP.eucJP");
    options.environment.push_back("LOCPATH=" + locales);
    pty_session session;
    ASSERT_TRUE(start_pty_session(session, options));
    ASSERT_TRUE(wait_for_text(session,
                              "\xa5\xcd\xa5\xc8\xa5\xdf\xa5\xeb\xa1\xca\xa5\xcd\xa5\xc3\xa5\xc8\xa5\xef\xa1\xbc"
                              "\xa5\xaf\xa1\xcbVer2.00\r\n"))
        << session.output;
    send_bytes(session, "Q");
    ASSERT_TRUE(wait_for_exit(session));
    expect_ended_with_status(session, 0);
    std::system(("rm -rf " + locales).c_str());
}

TEST(ProgramSession, CtrlCWhileAKeyIsAwaitedOnlyRedrawsTheMenu) {
    pty_session session;
    ASSERT_TRUE(start_pty_session(session, program_alone()));
    ASSERT_TRUE(wait_for_text(session, "(*)PING"));
    send_bytes(session, "\x03");
    ASSERT_TRUE(wait_for_text(session, "(*)PING"));
    EXPECT_FALSE(session.exited);
    send_bytes(session, "q");
    ASSERT_TRUE(wait_for_exit(session));
    expect_ended_with_status(session, 0);
    EXPECT_EQ(count_of(session, screen_clear), 2u);
}

class ProgramFatalSignal : public testing::TestWithParam<int> {};

TEST_P(ProgramFatalSignal, PutsTheTerminalBackAndDiesByTheSignal) {
    const int signal_number = GetParam();
    pty_session session;
    ASSERT_TRUE(start_pty_session(session, program_alone()));
    ASSERT_TRUE(wait_for_text(session, "(*)PING"));
    ASSERT_EQ(mode_faults(terminal_mode::key, session.modes_at_start, current_modes(session)), "");
    kill(session.pid, signal_number);
    ASSERT_TRUE(wait_for_exit(session));
    ASSERT_TRUE(WIFSIGNALED(session.wait_status)) << "wait status " << session.wait_status;
    EXPECT_EQ(WTERMSIG(session.wait_status), signal_number);
    EXPECT_EQ(modes_difference(session.modes_at_start, current_modes(session)), "");
}

INSTANTIATE_TEST_SUITE_P(WhileAKeyIsAwaited, ProgramFatalSignal, testing::Values(SIGTERM, SIGHUP, SIGQUIT, SIGINT, SIGPIPE),
                         [](const testing::TestParamInfo<int>& signal_info) {
                             return std::string(sigabbrev_np(signal_info.param));
                         });

TEST(ProgramEnd, AHungUpTerminalEndsTheProgramWithStatusOne) {
    // SIGHUP ignored, as under nohup: the keyboard's end shows only as a failing read.
    pty_options options = program_alone();
    options.ignored_signals = {SIGHUP};
    options.separate_stderr = true;
    pty_session session;
    ASSERT_TRUE(start_pty_session(session, options));
    ASSERT_TRUE(wait_for_text(session, "(*)PING"));
    hang_up(session);
    ASSERT_TRUE(wait_for_exit(session));
    expect_ended_with_status(session, 1);
    ASSERT_FALSE(session.error_output.empty());
    EXPECT_EQ(session.error_output.find('\n'), session.error_output.size() - 1) << session.error_output;
    EXPECT_NE(session.error_output.find("/dev/tty"), std::string::npos) << session.error_output;
}

TEST(ProgramEnd, WithoutAnyTerminalItSaysWhyOnOneLineAndEndsWithStatusOne) {
    detached_run run = run_without_terminal(program_alone());
    ASSERT_TRUE(run.started);
    ASSERT_TRUE(WIFEXITED(run.wait_status)) << "wait status " << run.wait_status;
    EXPECT_EQ(WEXITSTATUS(run.wait_status), 1);
    EXPECT_EQ(run.output, "");
    ASSERT_FALSE(run.error_output.empty());
    EXPECT_EQ(run.error_output.find('\n'), run.error_output.size() - 1) << run.error_output;
    EXPECT_NE(run.error_output.find("/dev/tty"), std::string::npos) << run.error_output;
}

}  // namespace
