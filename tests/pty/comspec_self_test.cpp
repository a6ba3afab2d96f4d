// COMSPEC naming the program itself: every clear would start a copy, which
// clears and starts another, and the screen stays blank. The program starts
// nothing then, as for a missing interpreter. Another file of the same name,
// such as an installed copy found along PATH, is another program.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <string>

#include "pty_session.h"
#include "stand_in_tools.h"
#include "test_environment.h"

namespace {

const std::string menu_title = "ネトミル（ネットワーク）Ver2.00";
const std::string copy_started = "another netomiru started";

TEST(ComspecSelf, TheProgramAsItsOwnInterpreterIsNeverStarted) {
    const std::string program = NETOMIRU_PROGRAM;
    const std::string directory = program.substr(0, program.rfind('/'));
    const std::string name = program.substr(directory.size() + 1);
    // Stands in for a netomiru installed in /usr/bin: the tests must never
    // depend on the order of PATH to tell it from the program under test.
    stand_in_directory installed;
    const std::string other_program = "#!/bin/sh\necho '" + copy_started + "'\n";
    add_tool(installed, name, other_program.c_str());
    const std::string system_path = "/usr/local/bin:/usr/bin:/bin";
    struct comspec_case {
        const char* name;
        std::string comspec;
        std::string path;
        bool starts_the_other;
    };
    const comspec_case cases[] = {
        {"its full path, another netomiru first on PATH", program, installed.path + ":" + system_path, false},
        {"its bare name, found first along PATH", name, directory + ":" + installed.path + ":" + system_path, false},
        {"the bare name of another file, found first along PATH", name,
         installed.path + ":" + directory + ":" + system_path, true},
    };
    for (const comspec_case& test : cases) {
        SCOPED_TRACE(test.name);
        pty_options options;
        options.arguments = {program};
        options.environment = with_path(test_environment(), test.path);
        options.environment.push_back("COMSPEC=" + test.comspec);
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
        EXPECT_EQ(count_of(session, copy_started) > 0, test.starts_the_other) << session.output;
    }
}

}  // namespace
