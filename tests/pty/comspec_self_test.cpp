// COMSPEC naming the program itself: every clear would start a copy, which
// clears and starts another, and the screen stays blank. The program starts
// nothing then, as for a missing interpreter. Another file of the same name,
// such as an installed copy found along PATH, is another program. A COMSPEC
// that leads back to the program some other way (a script, a copy) starts a
// copy that refuses to be an interpreter, and no further one. A copy started
// by any command of the program, whatever became of its arguments, starts
// nothing either.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "pty_session.h"
#include "pty_steps.h"
#include "stand_in_tools.h"
#include "test_environment.h"

namespace {

const std::string menu_title = "ネトミル（ネットワーク）Ver2.00";
const std::string copy_started = "another netomiru started";
const std::string refusal = "netomiru: ネトミルが実行しているコマンドの中では動きません。何も実行せずに終わります\r\n";

// From the main menu, IPCONFIG's first entry.
void start_ipconfig(pty_session& session) {
    ASSERT_TRUE(wait_for_text(session, "(*)PING\r\n")) << session.output;
    send_bytes(session, "\x1b[B\x1b[B\r");
    ASSERT_TRUE(wait_for_text(session, "(*)自IPの表示")) << session.output;
    send_bytes(session, "\r");
}

// The command reported as any other, then out through the menus with status
// 0; the menus drawn by this process alone: a copy would have drawn its own.
void expect_ipconfig_reported_and_quit(pty_session& session) {
    ASSERT_TRUE(wait_for_text(session, "「ipconfig」を実行しました。\r\n")) << session.output;
    ASSERT_TRUE(wait_for_text(session, "なにかキーを押してください")) << session.output;
    send_bytes(session, "xqq");
    ASSERT_NO_FATAL_FAILURE(expect_ended_with_status_zero(session));
    EXPECT_EQ(count_drawn(session, menu_title), 4u) << session.output;
}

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
        ASSERT_NO_FATAL_FAILURE(expect_ended_with_status_zero(session));
        // Two menus, drawn by this process alone: a copy would have drawn its own.
        EXPECT_EQ(count_drawn(session, menu_title), 2u) << session.output;
        EXPECT_EQ(count_of(session, copy_started) > 0, test.starts_the_other) << session.output;
    }
}

TEST(ComspecSelf, ACopyStartedAsTheInterpreterRunsNothing) {
    const std::string program = NETOMIRU_PROGRAM;
    stand_in_directory tools;
    const std::string starts = fresh_file_path("interpreter_starts");
    const std::string script = "#!/bin/sh\necho $PPID >> '" + starts + "'\nexec '" + program + "' \"$@\"\n";
    add_tool(tools, "leads_back", script.c_str());
    std::filesystem::copy_file(program, tools.path + "/copy");
    for (const char* interpreter : {"leads_back", "copy"}) {
        SCOPED_TRACE(interpreter);
        std::filesystem::remove(starts);
        pty_options options;
        options.arguments = {program};
        options.environment = test_environment();
        options.environment.push_back("COMSPEC=" + tools.path + "/" + interpreter);
        pty_session session;
        ASSERT_TRUE(start_pty_session(session, options));
        ASSERT_NO_FATAL_FAILURE(start_ipconfig(session));
        // The refused copy's line, and the program's report of the command as of any other.
        ASSERT_TRUE(wait_for_text(session, "コマンドインタープリターとしては動きません")) << session.output;
        ASSERT_NO_FATAL_FAILURE(expect_ipconfig_reported_and_quit(session));
        if (std::string_view(interpreter) == "leads_back") {
            const std::vector<std::string> parents = file_lines(starts);
            EXPECT_FALSE(parents.empty());
            for (const std::string& parent : parents)
                EXPECT_EQ(parent, std::to_string(session.pid)) << "a copy started an interpreter";
        }
    }
}

// A wrapper that drops the "/c" and the line, or a tool that starts the
// program: the copy sees the mark the program put in its commands'
// environment, says so in one line and ends; the program reports the
// command as any other, and no third copy is ever started.
TEST(ComspecSelf, ACopyStartedByACommandOfTheProgramStartsNothing) {
    const std::string program = NETOMIRU_PROGRAM;
    stand_in_directory tools;
    const std::string starts = fresh_file_path("copy_starts");
    const std::string wrapper = "#!/bin/sh\necho $$ >> '" + starts + "'\nexec '" + program + "'\n";
    add_tool(tools, "wrapper", wrapper.c_str());
    add_tool(tools, "ip", wrapper.c_str());
    struct start_case {
        const char* name;
        bool through_comspec;
    };
    for (const start_case& test : {start_case{"COMSPEC a wrapper that drops its arguments", true},
                                   start_case{"a native tool that starts the program", false}}) {
        SCOPED_TRACE(test.name);
        std::filesystem::remove(starts);
        pty_options options;
        options.arguments = {program};
        options.environment = with_path(test_environment(), tools.path);
        if (test.through_comspec) options.environment.push_back("COMSPEC=" + tools.path + "/wrapper");
        pty_session session;
        ASSERT_TRUE(start_pty_session(session, options));
        ASSERT_NO_FATAL_FAILURE(start_ipconfig(session));
        ASSERT_TRUE(wait_for_text(session, refusal)) << session.output;
        ASSERT_NO_FATAL_FAILURE(expect_ipconfig_reported_and_quit(session));
        // The native IPCONFIG starts ip more than once: each start one refused copy.
        EXPECT_EQ(file_lines(starts).size(), count_of(session, refusal)) << session.output;
    }
}

// The mark of a program that has ended, or of one on another terminal (a
// window or a multiplexer's server started by a command inherits it), or a
// mark of another shape, keeps no one from starting the program.
TEST(ComspecSelf, AMarkOfAnotherTerminalOrOfAnEndedProgramCountsForNothing) {
    const std::string live_elsewhere = std::to_string(getpid()) + ":1";  // this test, on no terminal of its own
    for (const std::string& mark : {live_elsewhere, std::string("999999999:1"), std::string("nonsense")}) {
        SCOPED_TRACE(mark);
        pty_options options;
        options.arguments = {NETOMIRU_PROGRAM};
        options.environment = test_environment();
        options.environment.push_back("NETOMIRU_COMMAND_OF=" + mark);
        pty_session session;
        ASSERT_TRUE(start_pty_session(session, options));
        ASSERT_TRUE(wait_for_text(session, "(*)PING\r\n")) << session.output;
        send_bytes(session, "q");
        ASSERT_NO_FATAL_FAILURE(expect_ended_with_status_zero(session));
    }
}

}  // namespace
