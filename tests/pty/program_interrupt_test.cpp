// The built program ended from outside its menus: Ctrl+C at an address
// prompt, and Ctrl+C or a fatal signal sent to the program alone while a
// command runs (through COMSPEC or as a native tool), end it together with
// the command, by the signal, as the system's default handling does; the
// keyboard's end makes it leave with status 1. Every way leaves the
// terminal's modes as they were before the program started.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <string>

#include "pty_session.h"
#include "recording_program.h"
#include "stand_in_tools.h"
#include "test_environment.h"

namespace {

const std::string down = "\x1b[B";

// Sends a key once the screen before it is there.
void press_after(pty_session& session, const std::string& screen_text, const std::string& key) {
    ASSERT_TRUE(wait_for_text(session, screen_text)) << "waiting for " << screen_text << " in\n" << session.output;
    send_bytes(session, key);
}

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
    bool group_gone = false;
    const auto end = std::chrono::steady_clock::now() + default_deadline;
    while (!group_gone) {
        group_gone = kill(-session.pid, 0) == -1 && errno == ESRCH;
        if (group_gone || std::chrono::steady_clock::now() >= end) break;
        collect_output_for(session, std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(group_gone) << "the command outlived the program";
    if (!group_gone) kill(-session.pid, SIGKILL);
}

TEST(ProgramInterrupt, CtrlCAtAnAddressPromptEndsTheProgram) {
    pty_options options = program_with(test_environment());
    pty_session session;
    ASSERT_TRUE(start_pty_session(session, options));
    ASSERT_NO_FATAL_FAILURE(press_after(session, "(*)PING", "\r"));
    ASSERT_NO_FATAL_FAILURE(press_after(session, "(*)目的のサーバーが稼働状態か調べる", "\r"));
    ASSERT_TRUE(wait_for_text(session, "アドレス:"));
    ASSERT_TRUE(wait_for_modes(session, in_tool_mode(session.modes_at_start)));
    send_bytes(session, "127.0.0\x03");
    expect_ended_by_signal_with_its_command(session);
}

// The IPCONFIG screen's first entry, run by a command that waits until it
// is stopped, then Ctrl+C typed (signal_number SIGINT) or the signal sent to
// the program alone.
void run_ipconfig_and_end(pty_session& session, const std::string& running, int signal_number = SIGINT) {
    ASSERT_NO_FATAL_FAILURE(press_after(session, "(*)PING", down + down));
    ASSERT_NO_FATAL_FAILURE(press_after(session, "(*)IPCONFIG", "\r"));
    ASSERT_NO_FATAL_FAILURE(press_after(session, "(*)自IPの表示", "\r"));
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
    add_tool(tools, "interpreter", "#!/bin/sh\n[ \"$2\" = cls ] && exit 0\necho \"running $2\"\nexec sleep 600\n");
    pty_options options = program_with(test_environment());
    options.environment.push_back("COMSPEC=" + tools.path + "/interpreter");
    pty_session session;
    ASSERT_TRUE(start_pty_session(session, options));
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
                         testing::Values(SIGTERM, SIGHUP, SIGQUIT, SIGABRT, SIGUSR1, SIGALRM),
                         [](const testing::TestParamInfo<int>& signal_info) {
                             return std::string(sigabbrev_np(signal_info.param));
                         });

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

TEST(ProgramEnd, TheKeyboardsEndLeavesWithStatusOneAndTheTerminalAsFound) {
    // A read of no bytes, with the terminal still there to be looked at. With
    // VMIN 0 set under the waiting program, a read that finds no byte gives
    // none at once, as at the end of input. The waiting read, begun before,
    // takes the Esc of "ESC [", the "[" comes with it; the read for the rest
    // of the sequence then finds nothing.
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
    ASSERT_TRUE(wait_for_exit(session));
    ASSERT_TRUE(WIFEXITED(session.wait_status)) << "wait status " << session.wait_status;
    EXPECT_EQ(WEXITSTATUS(session.wait_status), 1);
    EXPECT_NE(session.error_output.find("/dev/tty"), std::string::npos) << session.error_output;
    EXPECT_EQ(modes_difference(session.modes_at_start, current_modes(session)), "");
}

}  // namespace
