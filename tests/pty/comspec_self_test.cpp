// COMSPEC naming the program itself: every clear would start a copy, which
// clears and starts another, and the screen stays blank. The program starts
// nothing then, as for a missing interpreter.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <string>

#include "pty_session.h"
#include "test_environment.h"

namespace {

const std::string menu_title = "ネトミル（ネットワーク）Ver2.00";

TEST(ComspecSelf, TheProgramAsItsOwnInterpreterIsNeverStarted) {
    const std::string program = NETOMIRU_PROGRAM;
    const std::string directory = program.substr(0, program.rfind('/'));
    const std::string name = program.substr(directory.size() + 1);
    for (const std::string& comspec : {program, name}) {
        SCOPED_TRACE("COMSPEC=" + comspec);
        pty_options options;
        options.arguments = {program};
        options.environment = test_environment();
        options.environment.push_back("COMSPEC=" + comspec);
        for (std::string& setting : options.environment) {
            if (setting.rfind("PATH=", 0) == 0) setting += ":" + directory;  // where the bare name is found
        }
        pty_session session;
        ASSERT_TRUE(start_pty_session(session, options));
        ASSERT_TRUE(wait_for_text(session, "(*)PING\r\n")) << session.output;
        send_bytes(session, "\x1b[B");
        ASSERT_TRUE(wait_for_text(session, "(*)TRACERT\r\n")) << session.output;
        send_bytes(session, "q");
        ASSERT_TRUE(wait_for_exit(session)) << session.output;
        ASSERT_TRUE(WIFEXITED(session.wait_status)) << session.wait_status;
        EXPECT_EQ(WEXITSTATUS(session.wait_status), 0);
        // Two menus, drawn by this process alone: a copy would have drawn its own.
        EXPECT_EQ(count_of(session, menu_title), 2u) << session.output;
    }
}

}  // namespace
