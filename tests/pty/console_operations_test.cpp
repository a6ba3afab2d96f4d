// The console operations one by one on a real terminal, through a small
// driver program: keys, the address line, and commands run by the built-in
// interpreter or by COMSPEC, with the terminal's modes at each step.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <csignal>
#include <cstdio>

#include "pty_session.h"
#include "stand_in_tools.h"
#include "test_environment.h"

namespace {

pty_options driver(std::vector<std::string> steps, std::vector<std::string> extra_environment = {}) {
    pty_options options;
    options.arguments = {NETOMIRU_CONSOLE_DRIVER};
    options.arguments.insert(options.arguments.end(), steps.begin(), steps.end());
    options.environment = test_environment();
    options.environment.insert(options.environment.end(), extra_environment.begin(), extra_environment.end());
    return options;
}

auto modes_as_found(const pty_session& session) {
    return [&session](const termios& modes) { return modes_difference(session.modes_at_start, modes).empty(); };
}

// While a native tool runs: signal keys on, echo and line editing still off.
bool in_tool_mode(const termios& modes) {
    return (modes.c_lflag & ISIG) != 0 && (modes.c_lflag & (ICANON | ECHO)) == 0;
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
    ASSERT_TRUE(wait_for_modes(session, [&](const termios& modes) {
        return modes_difference(key_mode_from(session.modes_at_start), modes).empty();
    }));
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

TEST(ReadToken, ReadsALineAsTheTerminalWasFoundAndRunCommandDropsItsRest) {
    pty_session session;
    ASSERT_TRUE(start_pty_session(session, driver({"token", "run:cls", "token"})));
    ASSERT_TRUE(wait_for_text(session, "token?"));
    ASSERT_TRUE(wait_for_modes(session, modes_as_found(session)));
    send_bytes(session, "host.example  second word\r");
    ASSERT_TRUE(wait_for_text(session, "host.example  second word\r\n")) << "the line is echoed as typed";
    ASSERT_TRUE(wait_for_text(session, "token=host.example\r\n"));
    ASSERT_TRUE(wait_for_text(session, "status=0\r\n"));
    ASSERT_TRUE(wait_for_text(session, "token?"));
    ASSERT_TRUE(wait_for_modes(session, modes_as_found(session)));
    send_bytes(session, "\r  \rnext\r");
    ASSERT_TRUE(wait_for_text(session, "token=next\r\n"));
    expect_ended_well(session);
}

TEST(ReadToken, FromAFileReadsNoFurtherThanTheCurrentLine) {
    // Whatever a read took past the first line would be lost with its rest.
    const std::string input = fresh_file_path("input");
    std::FILE* file = std::fopen(input.c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fputs("  first rest of line\n\nsecond\nthird", file);
    std::fclose(file);
    pty_options options = driver({"token", "run:cls", "token", "run:cls", "token", "token"});
    options.standard_input_file = input;
    pty_session session;
    ASSERT_TRUE(start_pty_session(session, options));
    expect_ended_well(session);
    EXPECT_NE(session.output.find("token=first\r\n"), std::string::npos) << session.output;
    EXPECT_NE(session.output.find("token=second\r\n"), std::string::npos) << session.output;
    EXPECT_NE(session.output.find("token=third\r\ntoken?\r\ntoken=<end>\r\n"), std::string::npos) << session.output;
    EXPECT_EQ(session.output.find("rest"), std::string::npos) << "a file's lines are not echoed";
}

TEST(ReadToken, EndOfInputIsReportedAndStaysSo) {
    pty_session session;
    ASSERT_TRUE(start_pty_session(session, driver({"token", "token"})));
    ASSERT_TRUE(wait_for_text(session, "token?"));
    ASSERT_TRUE(wait_for_modes(session, modes_as_found(session)));
    send_bytes(session, "\x04");  // Ctrl+D on an empty line
    ASSERT_TRUE(wait_for_text(session, "token=<end>\r\ntoken?\r\ntoken=<end>\r\n"));
    expect_ended_well(session);
}

TEST(ReadToken, CtrlCAtThePromptEndsTheProgram) {
    pty_session session;
    ASSERT_TRUE(start_pty_session(session, driver({"token"})));
    ASSERT_TRUE(wait_for_text(session, "token?"));
    ASSERT_TRUE(wait_for_modes(session, modes_as_found(session)));
    send_bytes(session, "\x03");
    expect_killed_by_interrupt(session);
}

TEST(BuiltinInterpreter, ClearsWithAnsiSequencesAndStartsNothing) {
    pty_session session;
    ASSERT_TRUE(start_pty_session(session, driver({"run:cls"})));
    expect_ended_well(session);
    EXPECT_EQ(session.output, "\x1b[H\x1b[2J\x1b[3Jstatus=0\r\n");
}

TEST(BuiltinInterpreter, TheClearIsOnTheScreenBeforeAKeyIsAwaited) {
    pty_session session;
    ASSERT_TRUE(start_pty_session(session, driver({"clear", "key"})));
    ASSERT_TRUE(wait_for_text(session, "\x1b[H\x1b[2J\x1b[3J"));
    send_bytes(session, "\r");
    expect_ended_well(session);
    EXPECT_EQ(session.output, "\x1b[H\x1b[2J\x1b[3Jkey=13\r\n");
}

// In key mode the program writes the CR of each line break itself where the
// terminal would only have added it, and leaves line breaks to the terminal
// where it would do more: either way the screen gets what the terminal as
// found would have made of a plain LF.
struct line_break_case {
    const char* name;
    tcflag_t output_flags_on;
    tcflag_t output_flags_off;
    const char* line_break;
};

class LineBreaks : public testing::TestWithParam<line_break_case> {};

TEST_P(LineBreaks, ComeOutAsTheTerminalWasFoundWouldWriteThem) {
    const line_break_case& c = GetParam();
    pty_options options = driver({"run:cls", "key"});
    options.output_flags_on = c.output_flags_on;
    options.output_flags_off = c.output_flags_off;
    pty_session session;
    ASSERT_TRUE(start_pty_session(session, options));
    ASSERT_TRUE(wait_for_text(session, "status=0"));
    ASSERT_TRUE(wait_for_modes(session, [&](const termios& modes) {
        return modes_difference(key_mode_from(session.modes_at_start), modes).empty();
    }));
    send_bytes(session, "\r");
    expect_ended_well(session);
    EXPECT_EQ(session.output, "\x1b[H\x1b[2J\x1b[3Jstatus=0" + std::string(c.line_break) + "key=13" + c.line_break);
}

INSTANTIATE_TEST_SUITE_P(
    OnATerminal, LineBreaks,
    testing::Values(line_break_case{"cr_lf_as_usual", 0, 0, "\r\n"},
                    line_break_case{"lf_alone_without_onlcr", 0, ONLCR, "\n"},
                    // A CR the program wrote would become a second LF here.
                    line_break_case{"cr_lf_with_ocrnl", OCRNL, 0, "\r\n"},
                    line_break_case{"lf_alone_without_opost", 0, OPOST, "\n"}),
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
    ASSERT_TRUE(wait_for_modes(session, in_tool_mode));
    send_bytes(session, "\x03");
    expect_killed_by_interrupt(session);
}

TEST(Comspec, GetsSlashCAndTheLineOnTheTerminalAsFound) {
    const std::string record = fresh_file_path("commands");
    const std::string modes = fresh_file_path("modes");
    pty_session session;
    ASSERT_TRUE(start_pty_session(
        session, driver({"run:ping -n 1 127.0.0.1", "run:cls"},
                        {std::string("COMSPEC=") + NETOMIRU_RECORDING_INTERPRETER, "NETOMIRU_TEST_RECORD=" + record,
                         "NETOMIRU_TEST_MODES=" + modes})));
    expect_ended_well(session);
    EXPECT_EQ(file_lines(record), (std::vector<std::string>{"ping -n 1 127.0.0.1", "cls"}));
    EXPECT_EQ(session.output, "[interpreter ran]\r\nstatus=0\r\n[interpreter ran]\r\nstatus=0\r\n");
    char found[32];
    std::snprintf(found, sizeof found, "%#o", static_cast<unsigned>(session.modes_at_start.c_lflag));
    EXPECT_EQ(file_lines(modes), (std::vector<std::string>{found, found}));
}

TEST(Comspec, AnInterpreterThatCannotStartGivesMinusOne) {
    pty_session session;
    ASSERT_TRUE(start_pty_session(session, driver({"run:cls"}, {"COMSPEC=/nonexistent/interpreter"})));
    expect_ended_well(session);
    EXPECT_EQ(session.output, "status=-1\r\n");
}

TEST(ConsoleStop, PutsTheTerminalBackAndIsSafeToCallAgain) {
    pty_session session;
    ASSERT_TRUE(start_pty_session(session, driver({"stop", "stop"})));
    expect_ended_well(session);
    EXPECT_EQ(session.output, "stopped\r\nstopped\r\n");
}

}  // namespace
