// The built program ended from outside its menus: Ctrl+C at an address
// prompt and while a command runs (through COMSPEC or as a native tool) end
// it together with the command, by the signal, as the system's default
// handling does; the keyboard's end makes it leave with status 1. Every way
// leaves the terminal's modes as they were before the program started.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cerrno>
#include <csignal>
#include <string>

#include "pty_session.h"
#include "stand_in_tools.h"
#include "test_environment.h"

namespace {

const std::string down = "\x1b[B";

// Sends a key once the screen before it is there.
void press_after(pty_session& session, const std::string& screen_text, const std::string& key) {
    ASSERT_TRUE(wait_for_text(session, screen_text)) << "waiting for " << screen_text << " in\n" << session.output;
    send_bytes(session, key);
}

// The program killed by SIGINT, the terminal as found, and no process of
// its session left: the command it ran ended with it.
void expect_ended_by_interrupt_with_its_command(pty_session& session) {
    ASSERT_TRUE(wait_for_exit(session));
    ASSERT_TRUE(WIFSIGNALED(session.wait_status)) << "wait status " << session.wait_status;
    EXPECT_EQ(WTERMSIG(session.wait_status), SIGINT);
    EXPECT_EQ(modes_difference(session.modes_at_start, current_modes(session)), "");
    // The program led its own process group, where the command ran too.
    bool group_gone = false;
    for (int look = 0; look < 200 && !group_gone; ++look) {
        group_gone = kill(-session.pid, 0) == -1 && errno == ESRCH;
        if (!group_gone) collect_output_for(session, std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(group_gone) << "the command outlived the program";
    if (!group_gone) kill(-session.pid, SIGKILL);
}

bool in_found_modes(const pty_session& session, const termios& modes) {
    return modes_difference(session.modes_at_start, modes).empty();
}

TEST(ProgramInterrupt, CtrlCAtAnAddressPromptEndsTheProgram) {
    pty_options options;
    options.arguments = {NETOMIRU_PROGRAM};
    options.environment = test_environment();
    pty_session session;
    ASSERT_TRUE(start_pty_session(session, options));
    ASSERT_NO_FATAL_FAILURE(press_after(session, "(*)PING", "\r"));
    ASSERT_NO_FATAL_FAILURE(press_after(session, "(*)目的のサーバーが稼働状態か調べる", "\r"));
    ASSERT_TRUE(wait_for_text(session, "アドレス:"));
    ASSERT_TRUE(wait_for_modes(session, [&](const termios& modes) { return in_found_modes(session, modes); }));
    send_bytes(session, "127.0.0\x03");
    expect_ended_by_interrupt_with_its_command(session);
}

// The IPCONFIG screen's first entry, run by a command that waits until it is stopped.
void run_ipconfig_and_interrupt(pty_session& session, const std::string& running) {
    ASSERT_NO_FATAL_FAILURE(press_after(session, "(*)PING", down + down));
    ASSERT_NO_FATAL_FAILURE(press_after(session, "(*)IPCONFIG", "\r"));
    ASSERT_NO_FATAL_FAILURE(press_after(session, "(*)自IPの表示", "\r"));
    ASSERT_TRUE(wait_for_text(session, running));
    ASSERT_TRUE(wait_for_modes(session, [](const termios& modes) { return (modes.c_lflag & ISIG) != 0; }));
    send_bytes(session, "\x03");
    expect_ended_by_interrupt_with_its_command(session);
}

TEST(ProgramInterrupt, CtrlCWhileTheInterpreterRunsACommandEndsBoth) {
    // An interpreter that clears at once and takes its time over anything else.
    stand_in_directory tools;
    add_tool(tools, "interpreter", "#!/bin/sh\n[ \"$2\" = cls ] && exit 0\necho \"running $2\"\nexec sleep 600\n");
    pty_options options;
    options.arguments = {NETOMIRU_PROGRAM};
    options.environment = test_environment();
    options.environment.push_back("COMSPEC=" + tools.path + "/interpreter");
    pty_session session;
    ASSERT_TRUE(start_pty_session(session, options));
    run_ipconfig_and_interrupt(session, "running ipconfig\r\n");
}

TEST(ProgramInterrupt, CtrlCWhileANativeToolRunsEndsBoth) {
    stand_in_directory tools;
    add_tool(tools, "ip", "#!/bin/sh\necho \"ip running\"\nexec /bin/sleep 600\n");
    pty_options options;
    options.arguments = {NETOMIRU_PROGRAM};
    options.environment = with_path(test_environment(), tools.path);
    pty_session session;
    ASSERT_TRUE(start_pty_session(session, options));
    run_ipconfig_and_interrupt(session, "ip running\r\n");
}

TEST(ProgramEnd, AClosedStandardOutputEndsItBySigpipeWithTheTerminalAsFound) {
    // As in "netomiru | head": the first write after the reader has gone.
    pty_options options;
    options.arguments = {NETOMIRU_PROGRAM};
    options.environment = test_environment();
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
    pty_options options;
    options.arguments = {NETOMIRU_PROGRAM};
    options.environment = test_environment();
    options.separate_stderr = true;
    pty_session session;
    ASSERT_TRUE(start_pty_session(session, options));
    ASSERT_TRUE(wait_for_text(session, "(*)PING"));
    ASSERT_TRUE(wait_for_modes(session, [&](const termios& modes) {
        return modes_difference(key_mode_from(session.modes_at_start), modes).empty();
    }));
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
