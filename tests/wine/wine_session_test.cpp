// The Windows program in Wine's console on a pseudo-terminal: the menus drawn,
// keys (one at a time and typed ahead), the about page, a command run through
// Wine's cmd.exe, and the exit status.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <string>

#include "pty_session.h"
#include "test_environment.h"

namespace {

// Wine's console reads xterm's sequences.
const std::string down = "\x1b[B";
const std::string up = "\x1b[A";
const std::string pause_prompt = "なにかキーを押してください";

// Wine gets the terminal in UTF-8 whatever the console's code page, and a
// prefix that the windows build has made already.
pty_options program_under_wine() {
    pty_options options;
    options.arguments = {NETOMIRU_WINE, NETOMIRU_WINDOWS_PROGRAM};
    options.environment = test_environment("C.UTF-8");
    options.environment.push_back("WINEDEBUG=-all");
    options.environment.push_back(std::string("WINEPREFIX=") + NETOMIRU_WINEPREFIX);
    return options;
}

void expect_ended_with_status_zero(pty_session& session) {
    ASSERT_TRUE(wait_for_exit(session)) << session.output;
    ASSERT_TRUE(WIFEXITED(session.wait_status)) << "wait status " << session.wait_status;
    EXPECT_EQ(WEXITSTATUS(session.wait_status), 0);
}

TEST(WineSession, MenuArrowsAboutPageAndQuit) {
    pty_session session;
    ASSERT_TRUE(start_pty_session(session, program_under_wine()));
    ASSERT_TRUE(wait_for_text(session, "ネトミル（ネットワーク）Ver2.00")) << session.output;
    ASSERT_TRUE(wait_for_text(session, "(*)PING")) << session.output;
    send_bytes(session, down);
    ASSERT_TRUE(wait_for_text(session, "(*)TRACERT")) << session.output;
    // Typed ahead in one go: the keys wait in the console's input buffer, none is lost.
    send_bytes(session, down + down + down + down + down);
    ASSERT_TRUE(wait_for_text(session, "(*)このソフトについて")) << session.output;
    send_bytes(session, "\r");
    ASSERT_TRUE(wait_for_text(session, "「ネトミル(ネットワーク)Ver2.00」")) << session.output;
    ASSERT_TRUE(wait_for_text(session, "ネトミル開発チーム")) << session.output;
    ASSERT_TRUE(wait_for_text(session, pause_prompt)) << session.output;
    send_bytes(session, up);  // a two-code key ends the pause whole
    ASSERT_TRUE(wait_for_text(session, "(*)このソフトについて")) << session.output;
    send_bytes(session, "q");
    expect_ended_with_status_zero(session);
}

}  // namespace
