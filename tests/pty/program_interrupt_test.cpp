// The built program ended from outside its menus: Ctrl+C at an address
// prompt, and Ctrl+C or a fatal signal sent to the program alone while a
// command runs (through COMSPEC or as a native tool), end it together with
// the command, by the signal, as the system's default handling does; the
// keyboard's end makes it leave with status 1. Every way leaves the
// terminal's modes as they were before the program started.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>

#include "pty_session.h"
#include "pty_steps.h"
#include "recording_program.h"
#include "stand_in_tools.h"
#include "test_environment.h"

namespace {

const std::string down = "\x1b[B";

// The program killed by the signal, the terminal as found, and no process
// of its session left: the command it ran ended with it.
void expect_ended_by_signal_with_its_command(pty_session& session, int signal_number = SIGINT) {
    ASSERT_TRUE(wait_for_exit(session));
    ASSERT_TRUE(WIFSIGNALED(session.wait_status)) << "wait status " << session.wait_status;
    EXPECT_EQ(WTERMSIG(session.wait_status), signal_number);
    EXPECT_EQ(modes_difference(session.modes_at_start, current_modes(session)), "");
    // The program led its own process group, where the command ran too. A
    // command ended by a signal that leaves a core stays in the group while
    // the kernel writes its core, which a loaded machine can take seconds for:
    // the whole deadline is waited, as for any other output.
    const bool group_gone = wait_until(session, [&] { return kill(-session.pid, 0) == -1 && errno == ESRCH; });
    EXPECT_TRUE(group_gone) << "the command outlived the program";
    if (!group_gone) kill(-session.pid, SIGKILL);
}

TEST(ProgramInterrupt, CtrlCAtAnAddressPromptEndsTheProgram) {
    pty_options options = program_with(test_environment());
    pty_session session;
    ASSERT_TRUE(start_pty_session(session, options));
    ASSERT_NO_FATAL_FAILURE(press_after(session, "(*)PING", "\r"));
    ASSERT_NO_FATAL_FAILURE(press_after(session, "(*)目的のサーバーが稼働状態か調べる", "\r"));
    ASSERT_TRUE(wait_for_text(session, "アドレス:" + paste_marks_on));
    ASSERT_TRUE(wait_for_modes(session, in_tool_mode(session.modes_at_start)));
    send_bytes(session, "127.0.0\x03");
    expect_ended_by_signal_with_its_command(session);
    // The shell gets the terminal without bracketed paste.
    EXPECT_NE(session.output.find(paste_marks_off, session.output.rfind(paste_marks_on)), std::string::npos)
        << session.output;
}

// A fatal signal sent to the program at the prompt: bracketed paste off too,
// also when the prompt turned it on again after a stop and a continue.
TEST(ProgramInterrupt, AFatalSignalAtAnAddressPromptTurnsBracketedPasteOff) {
    for (const bool stopped_first : {false, true}) {
        SCOPED_TRACE(stopped_first ? "after a stop and a continue" : "at once");
        pty_session session;
        ASSERT_TRUE(start_pty_session(session, program_with(test_environment())));
        ASSERT_NO_FATAL_FAILURE(press_after(session, "(*)PING", "\r"));
        ASSERT_NO_FATAL_FAILURE(press_after(session, "(*)目的のサーバーが稼働状態か調べる", "\r"));
        ASSERT_TRUE(wait_for_text(session, "アドレス:" + paste_marks_on));
        send_bytes(session, "12");
        ASSERT_TRUE(wait_for_text(session, "12"));
        if (stopped_first) {
            kill(session.pid, SIGTSTP);
            ASSERT_TRUE(wait_for_text(session, paste_marks_off)) << "bracketed paste off for the shell";
            kill(session.pid, SIGCONT);
            ASSERT_TRUE(wait_for_text(session, "アドレス:12" + paste_marks_on)) << "the prompt again";
        }
        kill(session.pid, SIGTERM);
        expect_ended_by_signal_with_its_command(session, SIGTERM);
        EXPECT_NE(session.output.find(paste_marks_off, session.output.rfind(paste_marks_on)), std::string::npos)
            << session.output;
    }
}

// The program on a terminal, COMSPEC naming a stand-in interpreter made of script.
void start_with_interpreter(pty_session& session, const stand_in_directory& tools, const char* script) {
    add_tool(tools, "interpreter", script);
    pty_options options = program_with(test_environment());
    options.environment.push_back("COMSPEC=" + tools.path + "/interpreter");
    ASSERT_TRUE(start_pty_session(session, options));
}

// From the main menu, IPCONFIG's first command, run by the keys enter (and
// whatever is typed behind them).
void run_ipconfig(pty_session& session, const std::string& enter = "\r") {
    ASSERT_NO_FATAL_FAILURE(press_after(session, "(*)PING", down + down));
    ASSERT_NO_FATAL_FAILURE(press_after(session, "(*)IPCONFIG", "\r"));
    ASSERT_NO_FATAL_FAILURE(press_after(session, "(*)自IPの表示", enter));
}

// The IPCONFIG screen's first entry, run by a command that waits until it
// is stopped, then Ctrl+C typed (signal_number SIGINT) or the signal sent to
// the program alone.
void run_ipconfig_and_end(pty_session& session, const std::string& running, int signal_number = SIGINT) {
    ASSERT_NO_FATAL_FAILURE(run_ipconfig(session));
    ASSERT_TRUE(wait_for_text(session, running));
    ASSERT_TRUE(wait_for_modes(session, in_tool_mode(session.modes_at_start)))
        << mode_faults(terminal_mode::tool, session.modes_at_start, current_modes(session)) << session.output;
    if (signal_number == SIGINT) {
        send_bytes(session, "\x03");
    } else {
        kill(session.pid, signal_number);
    }
    expect_ended_by_signal_with_its_command(session, signal_number);
}

TEST(ProgramInterrupt, CtrlCWhileTheInterpreterRunsACommandEndsBoth) {
    // An interpreter that clears at once and takes its time over anything else.
    stand_in_directory tools;
    pty_session session;
    ASSERT_NO_FATAL_FAILURE(start_with_interpreter(
        session, tools, "#!/bin/sh\n[ \"$2\" = cls ] && exit 0\necho \"running $2\"\nexec sleep 600\n"));
    run_ipconfig_and_end(session, "running ipconfig\r\n");
}

TEST(ProgramInterrupt, CtrlCWhileANativeToolRunsEndsBoth) {
    stand_in_directory tools;
    add_tool(tools, "ip", "#!/bin/sh\necho \"ip running\"\nexec /bin/sleep 600\n");
    pty_options options = program_with(with_path(test_environment(), tools.path));
    pty_session session;
    ASSERT_TRUE(start_pty_session(session, options));
    run_ipconfig_and_end(session, "ip running\r\n");
}

// Sent to the program's pid alone, as "kill PID" does: the command is no
// process group's business then, and would outlive the program if the
// program did not pass the signal on.
class FatalSignalWhileACommandRuns : public testing::TestWithParam<int> {};

// The interpreter that starts a child of its own and waits for it ends with
// all it started too, not only itself.
TEST_P(FatalSignalWhileACommandRuns, EndsTheCommandToo) {
    stand_in_directory tools;
    add_tool(tools, "interpreter", "#!/bin/sh\n[ \"$2\" = cls ] && exit 0\necho \"running $2\"\nexec /bin/sleep 600\n");
    add_tool(tools, "parent_interpreter", "#!/bin/sh\n[ \"$2\" = cls ] && exit 0\necho \"running $2\"\n/bin/sleep 600\n");
    add_tool(tools, "ip", "#!/bin/sh\necho \"ip running\"\nexec /bin/sleep 600\n");
    for (const char* interpreter : {"interpreter", "parent_interpreter", ""}) {
        const bool through_comspec = *interpreter != '\0';
        SCOPED_TRACE(through_comspec ? interpreter : "a native tool");
        pty_options options = program_with(with_path(test_environment(), tools.path));
        if (through_comspec) options.environment.push_back("COMSPEC=" + tools.path + "/" + interpreter);
        pty_session session;
        ASSERT_TRUE(start_pty_session(session, options));
        run_ipconfig_and_end(session, through_comspec ? "running ipconfig\r\n" : "ip running\r\n", GetParam());
    }
}

INSTANTIATE_TEST_SUITE_P(SentToTheProgram, FatalSignalWhileACommandRuns,
                         testing::Values(SIGTERM, SIGHUP, SIGQUIT, SIGABRT, SIGUSR1, SIGALRM, SIGPWR, SIGIO,
                                         SIGRTMIN + 3),
                         [](const testing::TestParamInfo<int>& signal_info) {
                             const char* name = sigabbrev_np(signal_info.param);
                             return name != nullptr ? std::string(name) : "RTMIN_3";
                         });

// An interpreter that stops itself is continued and waited for again, never
// left stopped: the command goes on to its end, or ends with the program.
TEST(CommandThatStopsItself, IsContinuedAndWaitedForAgain) {
    stand_in_directory tools;
    pty_session session;
    ASSERT_NO_FATAL_FAILURE(start_with_interpreter(
        session, tools, "#!/bin/sh\n[ \"$2\" = cls ] && exit 0\necho \"before $2\"\nkill -STOP $$\necho \"after $2\"\n"));
    ASSERT_NO_FATAL_FAILURE(run_ipconfig(session));
    ASSERT_TRUE(wait_for_text(session, "before ipconfig\r\nafter ipconfig\r\n")) << session.output;
    ASSERT_TRUE(wait_for_text(session, "「ipconfig」を実行しました。\r\n")) << session.output;
    ASSERT_NO_FATAL_FAILURE(press_after(session, "なにかキーを押してください", "xqq"));
    ASSERT_TRUE(wait_for_exit(session));
    ASSERT_TRUE(WIFEXITED(session.wait_status)) << session.wait_status;
    EXPECT_EQ(WEXITSTATUS(session.wait_status), 0);
}

TEST(CommandThatStopsItself, EndsWithTheProgramOnCtrlC) {
    stand_in_directory tools;
    pty_session session;
    ASSERT_NO_FATAL_FAILURE(start_with_interpreter(
        session, tools, "#!/bin/sh\n[ \"$2\" = cls ] && exit 0\necho \"running $2\"\nwhile :; do kill -STOP $$; done\n"));
    run_ipconfig_and_end(session, "running ipconfig\r\n");
}

// Started by a shell without job control ("sh -c 'netomiru; ...'"), the
// program shares that shell's process group. A signal sent to it alone, or
// typed, still ends all the command started, and a command reading the
// terminal reads it. After a signal sent to the program alone, the shell goes
// on with the terminal; a typed Ctrl+C ends the shell too, as it does at the
// prompt.
pty_options program_under_a_plain_shell(const std::string& interpreter) {
    pty_options options;
    options.arguments = {"/bin/sh", "-c", "\"$0\"; echo \"status $?\"; exec /bin/sleep 600", NETOMIRU_PROGRAM};
    options.environment = test_environment();
    options.environment.push_back("COMSPEC=" + interpreter);
    return options;
}

// The number written after text in the output, or -1.
pid_t number_after(const pty_session& session, const std::string& text) {
    const std::size_t at = session.output.find(text);
    return at == std::string::npos ? -1 : static_cast<pid_t>(std::strtol(session.output.c_str() + at + text.size(), nullptr, 10));
}

TEST(ProgramUnderAPlainShell, EndsAllTheCommandStartedAndGivesTheShellItsTerminal) {
    stand_in_directory tools;
    add_tool(tools, "interpreter",
             "#!/bin/sh\n[ \"$2\" = cls ] && exit 0\n/bin/sleep 600 &\necho \"child $! program $PPID\"\nwait\n");
    struct ending_case {
        const char* name;
        int signal_number;
        bool typed;
    };
    for (const ending_case& ending : {ending_case{"SIGTERM sent to the program", SIGTERM, false},
                                      ending_case{"Ctrl+C typed", SIGINT, true}}) {
        SCOPED_TRACE(ending.name);
        pty_session session;
        ASSERT_TRUE(start_pty_session(session, program_under_a_plain_shell(tools.path + "/interpreter")));
        ASSERT_NO_FATAL_FAILURE(run_ipconfig(session));
        ASSERT_TRUE(wait_for_text(session, " program ")) << session.output;
        ASSERT_TRUE(wait_for_text(session, "\r\n")) << session.output;
        const pid_t child = number_after(session, "child ");
        const pid_t program = number_after(session, " program ");
        ASSERT_GT(child, 0) << session.output;
        ASSERT_GT(program, 0) << session.output;
        ASSERT_TRUE(wait_for_modes(session, in_tool_mode(session.modes_at_start)));
        if (ending.typed) {
            // The shell ends on it too, and never reports how the program ended.
            send_bytes(session, "\x03");
            ASSERT_TRUE(wait_for_exit(session)) << session.output;
            ASSERT_TRUE(WIFSIGNALED(session.wait_status)) << session.wait_status << session.output;
            EXPECT_EQ(WTERMSIG(session.wait_status), SIGINT);
            EXPECT_EQ(session.output.find("status "), std::string::npos) << session.output;
        } else {
            kill(program, ending.signal_number);
            // The shell, not reached by the signal, reports how the program ended.
            ASSERT_TRUE(wait_for_text(session, "status " + std::to_string(128 + ending.signal_number) + "\r\n"))
                << session.output;
            EXPECT_EQ(tcgetpgrp(session.master), session.pid) << "the terminal is the shell's again";
        }
        EXPECT_EQ(modes_difference(session.modes_at_start, current_modes(session)), "");
        // A child started in the background ignores SIGINT (the shell sets it so), and survives it as it would anywhere.
        if (!ending.typed) {
            const bool gone = wait_until(session, [child] { return process_ended(child); });
            EXPECT_TRUE(gone) << "the command's child outlived the program";
        }
        kill(child, SIGKILL);
    }
}

TEST(ProgramUnderAPlainShell, ACommandReadsTheTerminal) {
    stand_in_directory tools;
    add_tool(tools, "interpreter",
             "#!/bin/sh\n[ \"$2\" = cls ] && exit 0\necho \"type a line\"\nread line\necho \"read [$line]\"\n");
    pty_session session;
    ASSERT_TRUE(start_pty_session(session, program_under_a_plain_shell(tools.path + "/interpreter")));
    ASSERT_NO_FATAL_FAILURE(run_ipconfig(session));
    // A LF ends the line: in tool mode Enter stays CR, as the program reads it.
    ASSERT_NO_FATAL_FAILURE(press_after(session, "type a line\r\n", "abc\n"));
    ASSERT_TRUE(wait_for_text(session, "read [abc]\r\n")) << session.output;
    ASSERT_NO_FATAL_FAILURE(press_after(session, "「ipconfig」を実行しました。\r\n", "x"));
    ASSERT_NO_FATAL_FAILURE(press_after(session, "(*)自IPの表示", "qq"));
    ASSERT_TRUE(wait_for_text(session, "status 0\r\n")) << session.output;
    EXPECT_EQ(modes_difference(session.modes_at_start, current_modes(session)), "");
}

// Keys typed ahead of a command that reads the terminal are the command's:
// the program's read of Enter takes no byte behind it.
TEST(ProgramUnderAPlainShell, ACommandReadsTheKeysTypedAheadOfIt) {
    stand_in_directory tools;
    add_tool(tools, "interpreter", "#!/bin/sh\n[ \"$2\" = cls ] && exit 0\nread line\necho \"read [$line]\"\n");
    pty_session session;
    ASSERT_TRUE(start_pty_session(session, program_under_a_plain_shell(tools.path + "/interpreter")));
    ASSERT_NO_FATAL_FAILURE(run_ipconfig(session, "\rabc\n"));
    ASSERT_TRUE(wait_for_text(session, "read [abc]\r\n")) << session.output;
    ASSERT_NO_FATAL_FAILURE(press_after(session, "「ipconfig」を実行しました。\r\n", "x"));
    ASSERT_NO_FATAL_FAILURE(press_after(session, "(*)自IPの表示", "qq"));
    ASSERT_TRUE(wait_for_text(session, "status 0\r\n")) << session.output;
}

// Enter sent as CR LF before a command that takes longer than the wait for
// the LF: the LF, which came with the CR, is still the same Enter and does
// not end the pause after the command.
TEST(ProgramUnderAPlainShell, TheLfOfCrLfStaysPartOfEnterAfterASlowCommand) {
    stand_in_directory tools;
    add_tool(tools, "interpreter", "#!/bin/sh\n[ \"$2\" = cls ] && exit 0\nsleep 0.2\necho \"slow command ran\"\n");
    pty_session session;
    ASSERT_TRUE(start_pty_session(session, program_under_a_plain_shell(tools.path + "/interpreter")));
    ASSERT_NO_FATAL_FAILURE(run_ipconfig(session, "\r\n"));
    // Had the LF ended the pause, this Enter would run the command again.
    ASSERT_NO_FATAL_FAILURE(press_after(session, "なにかキーを押してください", "\r"));
    ASSERT_NO_FATAL_FAILURE(press_after(session, "(*)自IPの表示", "qq"));
    ASSERT_TRUE(wait_for_text(session, "status 0\r\n")) << session.output;
    EXPECT_EQ(count_of(session, "slow command ran"), 1u) << session.output;
}

TEST(ProgramEnd, AClosedStandardOutputEndsItBySigpipeWithTheTerminalAsFound) {
    // As in "netomiru | head": the first write after the reader has gone.
    pty_options options = program_with(test_environment());
    options.closed_standard_output = true;
    pty_session session;
    ASSERT_TRUE(start_pty_session(session, options));
    ASSERT_TRUE(wait_for_exit(session));
    ASSERT_TRUE(WIFSIGNALED(session.wait_status)) << "wait status " << session.wait_status;
    EXPECT_EQ(WTERMSIG(session.wait_status), SIGPIPE);
    EXPECT_EQ(modes_difference(session.modes_at_start, current_modes(session)), "");
}

TEST(ProgramEnd, AWaitForAKeyOutlastsVminZeroSetUnderTheProgram) {
    // With VMIN 0 set under the waiting program, a read that finds no byte
    // gives none at once, as at the end of input. The wait for a key waits
    // for the terminal to have a byte before it reads, so the program is not
    // ended by it: the keys after an unfinished "ESC [" still act, and the
    // terminal is left as found. (A true end, a hang-up, is the ProgramEnd
    // case of program_session_test.)
    pty_options options = program_with(test_environment());
    options.separate_stderr = true;
    pty_session session;
    ASSERT_TRUE(start_pty_session(session, options));
    ASSERT_TRUE(wait_for_text(session, "(*)PING"));
    ASSERT_TRUE(wait_for_modes(session, in_key_mode(session.modes_at_start)));
    termios no_wait = current_modes(session);
    no_wait.c_cc[VMIN] = 0;
    ASSERT_EQ(tcsetattr(session.master, TCSANOW, &no_wait), 0);
    send_bytes(session, "\x1b[");
    ASSERT_TRUE(wait_for_text(session, "(*)PING")) << "the menu drawn again after Alt+[";
    ASSERT_TRUE(wait_until(session, [&] { return program_settled(session); }));
    EXPECT_FALSE(session.exited) << session.error_output;
    send_bytes(session, "\x1b[B");
    ASSERT_TRUE(wait_for_text(session, "(*)TRACERT")) << session.error_output;
    send_bytes(session, "q");
    ASSERT_TRUE(wait_for_exit(session));
    ASSERT_TRUE(WIFEXITED(session.wait_status)) << "wait status " << session.wait_status;
    EXPECT_EQ(WEXITSTATUS(session.wait_status), 0);
    EXPECT_EQ(modes_difference(session.modes_at_start, current_modes(session)), "");
}

}  // namespace
