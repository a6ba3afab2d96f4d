// The built program in the states a parent may leave it, and on the ways out
// it never chose: SIGCHLD ignored, signals ignored as under nohup, every
// signal whose default action ends it, an uncaught exception, a stop and a
// continue while a command runs, and standard input that never ends a line.
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <sys/wait.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "pty_session.h"
#include "pty_steps.h"
#include "recording_program.h"
#include "stand_in_tools.h"
#include "support/terminal_screen.h"
#include "test_environment.h"

namespace {

const std::string down = "\x1b[B";
const std::string pause_prompt = "なにかキーを押してください";

// Ended by the signal, the terminal as found: its modes, and its normal screen.
void expect_ended_by(pty_session& session, int signal_number) {
    ASSERT_TRUE(wait_for_exit(session));
    ASSERT_TRUE(WIFSIGNALED(session.wait_status)) << "wait status " << session.wait_status;
    EXPECT_EQ(WTERMSIG(session.wait_status), signal_number) << sigabbrev_np(WTERMSIG(session.wait_status));
    EXPECT_EQ(modes_difference(session.modes_at_start, current_modes(session)), "");
    const pty_options default_size;  // the size these tests start the terminal with
    terminal_screen screen = blank_screen(default_size.rows, default_size.columns);
    feed_screen(screen, session.output);
    EXPECT_FALSE(on_alternate_screen(screen)) << "left on the alternate screen";
}

// The process has ended, waiting the whole deadline for it to end.
bool gone(pty_session& session, pid_t pid) {
    return wait_until(session, [pid] { return process_ended(pid); });
}

// The signals ignored at the start, from the SigIgn line of /proc/PID/status
// that a stand-in printed.
unsigned long long ignored_mask_shown(const std::string& output) {
    const std::size_t at = output.find("SigIgn:");
    if (at == std::string::npos) return ~0ULL;
    return std::strtoull(output.c_str() + at + 7, nullptr, 16);
}

bool in_mask(unsigned long long mask, int signal_number) { return (mask >> (signal_number - 1)) & 1ULL; }

// A parent that ignores SIGCHLD (inherited through exec) would have the
// kernel reap every tool itself. The tools run and their statuses are waited
// for; the signals ignored at the start stay ignored for them (nohup), and
// none of the program's own handlers or its SIGCHLD reaches them.
TEST(InheritedSignals, SigchldIgnoredByTheParentStillRunsAndReportsEveryTool) {
    stand_in_directory tools;
    add_tool(tools, "getent");
    add_tool(tools, "ping", "#!/bin/sh\n/bin/grep '^SigIgn:' /proc/$$/status\necho \"ping $*\"\n");
    pty_options options = program_with(with_path(test_environment(), tools.path));
    options.ignored_signals = {SIGCHLD, SIGHUP};
    pty_session session;
    ASSERT_TRUE(start_pty_session(session, options));
    ASSERT_NO_FATAL_FAILURE(press_after(session, "(*)PING\r\n", "\r" + down + "\r"));
    ASSERT_NO_FATAL_FAILURE(press_after(session, "IP:", "127.0.0.1\r"));
    ASSERT_TRUE(wait_for_text(session, "「ping -a 127.0.0.1」を実行しました。\r\n")) << session.output;
    ASSERT_NO_FATAL_FAILURE(press_after(session, pause_prompt, " qq"));
    expect_ended_with_status_zero_and_modes_as_found(session);
    EXPECT_NE(session.output.find("getent [hosts] [127.0.0.1]\r\n"), std::string::npos) << session.output;
    EXPECT_NE(session.output.find("ping -c 4 -n 127.0.0.1\r\n"), std::string::npos) << session.output;
    EXPECT_EQ(session.output.find("起動できません"), std::string::npos) << session.output;
    EXPECT_EQ(session.output.find("終了状態"), std::string::npos) << session.output;
    const unsigned long long ignored = ignored_mask_shown(session.output);
    EXPECT_TRUE(in_mask(ignored, SIGHUP)) << "SigIgn " << std::hex << ignored;
    for (int handled : {SIGCHLD, SIGTERM, SIGINT, SIGQUIT, SIGTSTP, SIGCONT, SIGUSR1})
        EXPECT_FALSE(in_mask(ignored, handled)) << sigabbrev_np(handled) << ", SigIgn " << std::hex << ignored;
}

// Signals whose default action ends the program, sent to it at a menu (key
// mode), at the address prompt (tool mode) and at the pause after a command:
// the usual ones, and those few programs think of (a UPS daemon's SIGPWR,
// SIGIO, SIGSTKFLT, the real-time ones). That the program handles every
// ending signal of the system is held in tests/posix.
const std::vector<int> ending_signals = {SIGTERM, SIGHUP,   SIGQUIT,   SIGINT,      SIGPIPE,        SIGABRT,
                                         SIGSEGV, SIGBUS,   SIGFPE,    SIGILL,      SIGTRAP,        SIGSYS,
                                         SIGXCPU, SIGXFSZ,  SIGUSR1,   SIGUSR2,     SIGALRM,        SIGVTALRM,
                                         SIGPROF, SIGPWR,   SIGIO,     SIGSTKFLT,   SIGRTMIN,       SIGRTMIN + 3,
                                         SIGRTMAX};

std::string signal_name(int signal_number) {
    const char* name = sigabbrev_np(signal_number);
    if (name != nullptr) return name;
    return signal_number == SIGRTMAX ? "RTMAX" : "RTMIN_" + std::to_string(signal_number - SIGRTMIN);
}

// The sanitizers' own handlers for the faults stay out of these runs: the
// program is to end by the signal itself, as it does without them.
std::vector<std::string> environment_without_fault_reports() {
    std::vector<std::string> environment = test_environment();
    for (std::string& setting : environment) {
        if (setting.starts_with("ASAN_OPTIONS=") || setting.starts_with("UBSAN_OPTIONS="))
            setting += ":handle_segv=0:handle_sigbus=0:handle_sigfpe=0:handle_sigill=0:handle_abort=0";
    }
    return environment;
}

class EndingSignal : public testing::TestWithParam<int> {};

TEST_P(EndingSignal, EndsTheProgramByItselfWithTheModesAsFound) {
    const int signal_number = GetParam();
    for (const char* state : {"at the main menu", "at the address prompt", "at the pause"}) {
        SCOPED_TRACE(state);
        const std::string_view at = state;
        pty_session session;
        ASSERT_TRUE(start_pty_session(session, program_with(environment_without_fault_reports())));
        ASSERT_TRUE(wait_for_text(session, "(*)PING\r\n"));
        terminal_mode expected = terminal_mode::key;
        if (at == "at the address prompt") {
            send_bytes(session, "\r\r");
            ASSERT_TRUE(wait_for_text(session, "アドレス:"));
            expected = terminal_mode::tool;
        } else if (at == "at the pause") {
            send_bytes(session, down + down + "\r\r");  // IPCONFIG's first entry
            ASSERT_TRUE(wait_for_text(session, pause_prompt));
        }
        ASSERT_TRUE(wait_for_modes(session, in_mode(expected, session.modes_at_start)));
        kill(session.pid, signal_number);
        expect_ended_by(session, signal_number);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryOne, EndingSignal, testing::ValuesIn(ending_signals),
                         [](const testing::TestParamInfo<int>& signal_info) { return signal_name(signal_info.param); });

TEST(UncaughtException, EndsByAbortWithTheModesAsFound) {
    pty_options options;
    options.arguments = {NETOMIRU_CONSOLE_DRIVER, "clear", "throw"};  // from the alternate screen
    options.environment = environment_without_fault_reports();
    options.separate_stderr = true;
    pty_session session;
    ASSERT_TRUE(start_pty_session(session, options));
    expect_ended_by(session, SIGABRT);
    EXPECT_NE(session.error_output.find("uncaught"), std::string::npos) << "the runtime's message: "
                                                                       << session.error_output;
}

// An interpreter that starts a child of its own and waits for it, naming it.
const char* const interpreter_with_a_child =
    "#!/bin/sh\n"
    "[ \"$2\" = cls ] && exit 0\n"
    "/bin/sleep 600 &\n"
    "echo \"child $! of $2\"\n"
    "wait\n";

pid_t child_named_in(const pty_session& session) {
    const std::size_t at = session.output.find("child ");
    return at == std::string::npos ? -1 : static_cast<pid_t>(std::strtol(session.output.c_str() + at + 6, nullptr, 10));
}

// Stopped from outside while a command runs, the command and its child stop
// with the program; continued, they go on; ended, nothing of them is left.
TEST(StopDuringACommand, StopsAndContinuesTheCommandWithTheProgram) {
    stand_in_directory tools;
    add_tool(tools, "interpreter", interpreter_with_a_child);
    pty_options options = program_with(test_environment());
    options.environment.push_back("COMSPEC=" + tools.path + "/interpreter");
    options.own_job = true;
    pty_session session;
    ASSERT_TRUE(start_pty_session(session, options));
    const pid_t program = program_pid(session);
    ASSERT_GT(program, 0);
    ASSERT_NO_FATAL_FAILURE(press_after(session, "(*)PING\r\n", down + down + "\r"));
    ASSERT_NO_FATAL_FAILURE(press_after(session, "(*)IPCONFIG", "\r"));
    ASSERT_TRUE(wait_for_text(session, " of ipconfig\r\n")) << session.output;
    const pid_t child = child_named_in(session);
    ASSERT_GT(child, 0);
    ASSERT_TRUE(wait_for_modes(session, in_tool_mode(session.modes_at_start)));

    kill(program, SIGTSTP);
    ASSERT_TRUE(wait_for_modes(session, [&](const termios& modes) {
        return modes_difference(session.modes_at_start, modes).empty() && process_state(program) == 'T' &&
               process_state(child) == 'T';
    })) << "program " << process_state(program) << ", its command's child " << process_state(child);
    kill(program, SIGCONT);  // to the program alone
    ASSERT_TRUE(wait_for_modes(session, [&](const termios& modes) {
        return mode_faults(terminal_mode::tool, session.modes_at_start, modes).empty() &&
               process_state(program) != 'T' && process_state(child) != 'T';
    })) << "program " << process_state(program) << ", its command's child " << process_state(child);

    kill(program, SIGTERM);
    ASSERT_TRUE(wait_for_exit(session));
    EXPECT_EQ(modes_difference(session.modes_at_start, current_modes(session)), "");
    EXPECT_TRUE(gone(session, child)) << "the command's child outlived the program";
    if (!gone(session, child)) kill(child, SIGKILL);
}

// Standard input /dev/zero: each prompt ends at the line's bound with
// 「入力エラー」 and waits for the key of the pause, never spinning.
TEST(EndlessStandardInput, GivesAnInputErrorAndThePauseAtEachPrompt) {
    pty_options options = program_with(test_environment());
    options.standard_input_file = "/dev/zero";
    pty_session session;
    ASSERT_TRUE(start_pty_session(session, options));
    for (int prompt = 0; prompt < 2; ++prompt) {
        ASSERT_NO_FATAL_FAILURE(press_after(session, "(*)PING\r\n", "\r"));
        ASSERT_NO_FATAL_FAILURE(press_after(session, "(*)目的のサーバーが稼働状態か調べる", "\r"));
        ASSERT_TRUE(wait_for_text(session, "入力エラー\r\n")) << session.output;
        ASSERT_TRUE(wait_for_text(session, pause_prompt));
        send_bytes(session, "x");
        ASSERT_NO_FATAL_FAILURE(press_after(session, "(*)目的のサーバーが稼働状態か調べる", "q"));
    }
    ASSERT_NO_FATAL_FAILURE(press_after(session, "(*)PING\r\n", "q"));
    expect_ended_with_status_zero_and_modes_as_found(session);
}

// A parent that left 1,100 descriptors open: the terminal the program opens
// has a number past select's reach, and a resize at the prompt still shows
// the line again at once, without waiting for a key.
TEST(InheritedDescriptors, AResizeAtThePromptRedrawsWithTheTerminalPastDescriptor1024) {
    pty_options options = program_with(test_environment());
    options.arguments = {"/bin/bash", "-c",
                         "ulimit -n 2048 && for ((fd = 3; fd <= 1100; ++fd)); do eval \"exec $fd</dev/null\"; done; "
                         "exec \"$0\"",
                         NETOMIRU_PROGRAM};
    pty_session session;
    ASSERT_TRUE(start_pty_session(session, options));
    ASSERT_NO_FATAL_FAILURE(press_after(session, "(*)PING\r\n", "\r"));
    ASSERT_NO_FATAL_FAILURE(press_after(session, "(*)目的のサーバーが稼働状態か調べる", "\r"));
    ASSERT_TRUE(wait_for_text(session, "アドレス:"));
    send_bytes(session, "a1");
    ASSERT_TRUE(wait_for_text(session, "a1"));
    const winsize narrower{30, 50, 0, 0};
    ASSERT_EQ(ioctl(session.master, TIOCSWINSZ, &narrower), 0);
    ASSERT_TRUE(wait_for_text(session, "a1")) << "no redraw after the resize\n" << session.output;
    send_bytes(session, "\x03");
    ASSERT_TRUE(wait_for_exit(session));
    EXPECT_EQ(modes_difference(session.modes_at_start, current_modes(session)), "");
}

// A line longer than the bound, with what looks like an address behind it:
// thrown away whole, through its line break, with one input error; the next
// line is the next prompt's.
TEST(LongStandardInputLine, IsThrownAwayThroughItsLineBreak) {
    stand_in_directory tools;
    add_tool(tools, "ping", "#!/bin/sh\necho \"ping $*\"\n");
    const std::string input = fresh_file_path("long_line");
    {
        std::FILE* file = std::fopen(input.c_str(), "w");
        ASSERT_NE(file, nullptr);
        const std::string text = std::string(4096, '#') + "xxxxxxxxxx.example.com trailing\n127.0.0.1\n";
        std::fwrite(text.data(), 1, text.size(), file);
        std::fclose(file);
    }
    pty_options options = program_with(with_path(test_environment(), tools.path));
    options.standard_input_file = input;
    pty_session session;
    ASSERT_TRUE(start_pty_session(session, options));
    for (const char* outcome : {"入力エラー\r\n", "ping -c 4 -n 127.0.0.1\r\n"}) {
        ASSERT_NO_FATAL_FAILURE(press_after(session, "(*)PING\r\n", "\r"));
        ASSERT_NO_FATAL_FAILURE(press_after(session, "(*)目的のサーバーが稼働状態か調べる", "\r"));
        ASSERT_TRUE(wait_for_text(session, outcome)) << session.output;
        ASSERT_NO_FATAL_FAILURE(press_after(session, pause_prompt, "x"));
        ASSERT_NO_FATAL_FAILURE(press_after(session, "(*)目的のサーバーが稼働状態か調べる", "q"));
    }
    ASSERT_NO_FATAL_FAILURE(press_after(session, "(*)PING\r\n", "q"));
    expect_ended_with_status_zero_and_modes_as_found(session);
    EXPECT_EQ(count_of(session, "入力エラー"), 1U) << session.output;
    EXPECT_EQ(session.output.find("xxxxxxxxxx.example.com"), std::string::npos) << session.output;
}

}  // namespace
