// The built program in a person's session, started the three ways a person
// starts it: as the terminal's session leader (tmux new, xterm -e, script),
// by a shell without job control (sh -c, a script), and as a job of a
// job-control shell (bash -i). Commands that leave the program's process
// group for one of their own, take the terminal or read it, never leave the
// program without its terminal nor spin.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "pty_session.h"
#include "pty_steps.h"
#include "stand_in_tools.h"
#include "test_environment.h"

namespace {

const std::string down = "\x1b[B";
const std::string pause_prompt = "なにかキーを押してください";

enum class start_way { session_leader, plain_shell, job_control_shell };

struct way_case {
    const char* name;
    start_way way;
};

constexpr way_case every_way[] = {
    {"as the session leader", start_way::session_leader},
    {"under sh -c", start_way::plain_shell},
    {"under bash -i", start_way::job_control_shell},
};

// The shells report the program's status in a line, then end.
const char* const report_status = "\"$0\"; echo \"status $?\"";

pty_options program_started(start_way way, std::vector<std::string> environment) {
    pty_options options;
    options.environment = std::move(environment);
    switch (way) {
    case start_way::session_leader:
        options.arguments = {NETOMIRU_PROGRAM};
        break;
    case start_way::plain_shell:
        options.arguments = {"/bin/sh", "-c", report_status, NETOMIRU_PROGRAM};
        break;
    case start_way::job_control_shell:
        options.arguments = {"/bin/bash", "--norc", "--noprofile", "-i", "-c", report_status, NETOMIRU_PROGRAM};
        break;
    }
    return options;
}

// Every process of the terminal's session, the session leader included
// while it runs, but those that have ended.
std::vector<pid_t> processes_of_the_session(const pty_session& session) {
    std::vector<pid_t> found;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        const pid_t pid = static_cast<pid_t>(std::strtol(entry.path().filename().c_str(), nullptr, 10));
        if (pid > 0 && process_stat_field(pid, 3) == session.pid && process_stat_field(pid, 0) != 'Z') found.push_back(pid);
    }
    return found;
}

// Those of them whose program is path.
std::vector<pid_t> processes_running(const pty_session& session, const std::string& path) {
    std::vector<pid_t> found = processes_of_the_session(session);
    std::erase_if(found, [&](pid_t pid) {
        std::error_code error;
        return std::filesystem::read_symlink("/proc/" + std::to_string(pid) + "/exe", error) != path || error;
    });
    return found;
}

// The program's pid, once it runs.
pid_t program_of(pty_session& session) {
    const auto end = std::chrono::steady_clock::now() + default_deadline;
    for (;;) {
        const std::vector<pid_t> found = processes_running(session, NETOMIRU_PROGRAM);
        if (found.size() == 1) return found.front();
        if (std::chrono::steady_clock::now() >= end || session.exited) return -1;
        collect_output_for(session, std::chrono::milliseconds(5));
    }
}

// Out through the menus: status 0 (as the shell reports it, or as the
// session leader's), the terminal's modes as found, and its foreground the
// session leader's again.
void expect_left_through_the_menus(pty_session& session, start_way way) {
    if (way != start_way::session_leader) {
        ASSERT_TRUE(wait_for_text(session, "status 0\r\n")) << session.output;
    }
    ASSERT_TRUE(wait_for_exit(session)) << session.output;
    ASSERT_TRUE(WIFEXITED(session.wait_status)) << session.wait_status << session.output;
    EXPECT_EQ(WEXITSTATUS(session.wait_status), 0) << session.output;
    EXPECT_EQ(modes_difference(session.modes_at_start, current_modes(session)), "");
}

// IPCONFIG's first entry, through COMSPEC the interpreter that leaves the
// program's group to do action.
void run_ipconfig_leaving_the_group(pty_session& session, start_way way, const char* action) {
    std::vector<std::string> environment = test_environment();
    environment.push_back(std::string("COMSPEC=") + NETOMIRU_GROUP_LEAVING_INTERPRETER);
    environment.push_back(std::string("NETOMIRU_TEST_GROUP_ACTION=") + action);
    ASSERT_TRUE(start_pty_session(session, program_started(way, environment)));
    ASSERT_NO_FATAL_FAILURE(press_after(session, "(*)PING\r\n", down + down));
    ASSERT_NO_FATAL_FAILURE(press_after(session, "(*)IPCONFIG", "\r"));
    ASSERT_NO_FATAL_FAILURE(press_after(session, "(*)自IPの表示", "\r"));
}

// A command that takes the terminal's foreground for a group of its own and
// ends without giving it back: the program takes it back, so the next key is
// read (not an input error, nor a stop as a background job) and the modes
// are put back as found at the end.
TEST(JobControl, TheTerminalComesBackFromACommandThatKeptIt) {
    for (const way_case& start : every_way) {
        SCOPED_TRACE(start.name);
        pty_session session;
        ASSERT_NO_FATAL_FAILURE(run_ipconfig_leaving_the_group(session, start.way, "take"));
        ASSERT_TRUE(wait_for_text(session, "took the terminal\r\n")) << session.output;
        EXPECT_GT(program_of(session), 0);
        ASSERT_NO_FATAL_FAILURE(press_after(session, "「ipconfig」を実行しました。\r\n", "x"));
        ASSERT_NO_FATAL_FAILURE(press_after(session, "(*)自IPの表示", "qq"));
        ASSERT_NO_FATAL_FAILURE(expect_left_through_the_menus(session, start.way));
    }
}

// A command that moves into a group of its own and reads the terminal is
// stopped by it (SIGTTIN): continued where it is, it would only stop again,
// for ever. It gets the terminal's foreground instead, reads what is typed,
// and the program has the terminal again after it.
TEST(JobControl, ACommandStoppedForTheTerminalGetsItsForeground) {
    for (const way_case& start : every_way) {
        SCOPED_TRACE(start.name);
        pty_session session;
        ASSERT_NO_FATAL_FAILURE(run_ipconfig_leaving_the_group(session, start.way, "read"));
        ASSERT_TRUE(wait_for_text(session, "reading from group ")) << session.output;
        ASSERT_TRUE(wait_for_text(session, "\r\n")) << session.output;
        const pid_t command_group =
            static_cast<pid_t>(std::strtol(session.output.c_str() + session.output.rfind("group ") + 6, nullptr, 10));
        ASSERT_GT(command_group, 0) << session.output;
        ASSERT_TRUE(wait_for_modes(session, [&](const termios&) { return tcgetpgrp(session.master) == command_group; }))
            << "the command's group in the foreground";
        send_bytes(session, "abc\r");
        ASSERT_TRUE(wait_for_text(session, "read [abc]\r\n")) << session.output;
        ASSERT_NO_FATAL_FAILURE(press_after(session, "「ipconfig」を実行しました。\r\n", "x"));
        ASSERT_NO_FATAL_FAILURE(press_after(session, "(*)自IPの表示", "qq"));
        ASSERT_NO_FATAL_FAILURE(expect_left_through_the_menus(session, start.way));
    }
}

// Ctrl+C means the same during a command as at the address prompt: it ends
// the program and the script that runs it, though the program leads a group
// of its own while a command runs. Neither the line after the program nor a
// second run of it comes.
TEST(JobControl, CtrlCDuringACommandEndsTheScriptThatRunsTheProgram) {
    stand_in_directory tools;
    add_tool(tools, "interpreter", "#!/bin/sh\n[ \"$2\" = cls ] && exit 0\necho \"running $2\"\nexec /bin/sleep 600\n");
    struct script_case {
        const char* name;
        std::vector<std::string> arguments;
    };
    const script_case scripts[] = {
        {"sh -c 'netomiru; echo NEXT'", {"/bin/sh", "-c", "\"$0\"; echo NEXT", NETOMIRU_PROGRAM}},
        {"bash -c 'for i in 1 2; do netomiru; done; echo NEXT'",
         {"/bin/bash", "-c", "for i in 1 2; do \"$0\"; done; echo NEXT", NETOMIRU_PROGRAM}},
    };
    struct place_case {
        const char* name;
        std::string keys;     // from the main menu
        std::string waited;   // then Ctrl+C
    };
    const place_case places[] = {
        {"during a command", down + down + "\r\r", "running ipconfig\r\n"},
        {"at the address prompt", "\r\r", "アドレス:"},
    };
    for (const script_case& script : scripts) {
        for (const place_case& place : places) {
            SCOPED_TRACE(std::string(script.name) + ", " + place.name);
            pty_options options;
            options.arguments = script.arguments;
            options.environment = test_environment();
            options.environment.push_back("COMSPEC=" + tools.path + "/interpreter");
            pty_session session;
            ASSERT_TRUE(start_pty_session(session, options));
            ASSERT_NO_FATAL_FAILURE(press_after(session, "(*)PING\r\n", place.keys));
            ASSERT_TRUE(wait_for_text(session, place.waited)) << session.output;
            ASSERT_TRUE(wait_for_modes(session, in_tool_mode(session.modes_at_start)));
            send_bytes(session, "\x03");
            ASSERT_TRUE(wait_for_exit(session)) << session.output;
            ASSERT_TRUE(WIFSIGNALED(session.wait_status)) << session.wait_status << session.output;
            EXPECT_EQ(WTERMSIG(session.wait_status), SIGINT);
            EXPECT_EQ(session.output.find("NEXT"), std::string::npos) << session.output;
            EXPECT_EQ(count_of(session, "(*)PING\r\n"), 1u) << "the program started once\n" << session.output;
            EXPECT_EQ(modes_difference(session.modes_at_start, current_modes(session)), "");
        }
    }
}

// Once the session leader has ended: no process of the session is left,
// waiting for them to go (a command ends, or is ended, after the program
// is told to end). Whatever is left is killed for the next test.
void expect_nothing_left(pty_session& session) {
    std::vector<pid_t> left = processes_of_the_session(session);
    const auto end = std::chrono::steady_clock::now() + default_deadline;
    while (!left.empty() && std::chrono::steady_clock::now() < end) {
        collect_output_for(session, std::chrono::milliseconds(10));
        left = processes_of_the_session(session);
    }
    EXPECT_TRUE(left.empty()) << left.size() << " processes the program started outlived it\n" << session.output;
    for (const pid_t pid : left) kill(pid, SIGKILL);
}

// A command interpreter that traps Ctrl+C, SIGTERM and SIGHUP, and runs a
// tool again each time one ends it: the signal the program passes on ends
// neither. The program ends them, and all they started, before it ends
// itself by the signal it got.
TEST(JobControl, NothingTheProgramStartedOutlivesIt) {
    stand_in_directory tools;
    add_tool(tools, "interpreter",
             "#!/bin/sh\n[ \"$2\" = cls ] && exit 0\ntrap 'echo trapped' INT TERM HUP\necho \"running $2\"\n"
             "while :; do /bin/sleep 600; done\n");
    struct ending_case {
        const char* name;
        int signal_number;
        bool typed;
    };
    const ending_case endings[] = {
        {"Ctrl+C", SIGINT, true}, {"kill -TERM", SIGTERM, false}, {"kill -HUP", SIGHUP, false}};
    for (const way_case& start : every_way) {
        for (const ending_case& ending : endings) {
            SCOPED_TRACE(std::string(start.name) + ", " + ending.name);
            std::vector<std::string> environment = test_environment();
            environment.push_back("COMSPEC=" + tools.path + "/interpreter");
            pty_session session;
            ASSERT_TRUE(start_pty_session(session, program_started(start.way, environment)));
            const pid_t program = program_of(session);
            ASSERT_GT(program, 0);
            ASSERT_NO_FATAL_FAILURE(press_after(session, "(*)PING\r\n", down + down + "\r\r"));
            ASSERT_TRUE(wait_for_text(session, "running ipconfig\r\n")) << session.output;
            ASSERT_TRUE(wait_for_modes(session, in_tool_mode(session.modes_at_start)));
            if (ending.typed) {
                send_bytes(session, "\x03");
            } else {
                kill(program, ending.signal_number);
            }
            if (start.way != start_way::session_leader && ending.typed) {
                // The shell's command line ends on Ctrl+C too, as at the prompt.
                ASSERT_TRUE(wait_for_exit(session)) << session.output;
                EXPECT_EQ(session.output.find("status "), std::string::npos) << session.output;
            } else if (start.way != start_way::session_leader) {
                EXPECT_TRUE(wait_for_text(session, "status " + std::to_string(128 + ending.signal_number) + "\r\n"))
                    << session.output;
                ASSERT_TRUE(wait_for_exit(session)) << session.output;
            } else {
                ASSERT_TRUE(wait_for_exit(session)) << session.output;
                EXPECT_TRUE(WIFSIGNALED(session.wait_status) && WTERMSIG(session.wait_status) == ending.signal_number)
                    << session.wait_status;
            }
            expect_nothing_left(session);
            EXPECT_EQ(modes_difference(session.modes_at_start, current_modes(session)), "");
        }
    }
}

const std::string shell_prompt = "SHELL$ ";

// An interactive bash on the terminal that the test types to, prompting
// with shell_prompt, COMSPEC the interpreter for the programs it starts.
pty_options interactive_bash(const std::string& interpreter) {
    pty_options options;
    options.arguments = {"/bin/bash", "--norc", "--noprofile", "-i"};
    options.environment = test_environment();
    options.environment.push_back("PS1=" + shell_prompt);
    options.environment.push_back("COMSPEC=" + interpreter);
    return options;
}

// The program as a job of an interactive bash that the test types to:
// stopped from outside, sent on in the background with "bg", it draws
// nothing over the shell's lines and stops at its next wait on the terminal;
// "fg" shows its screen again at once, before any key: the menu, the
// address prompt with the line typed so far, or the pause.
TEST(JobControl, NothingIsDrawnFromTheBackgroundAndFgShowsTheScreenAtOnce) {
    struct place_case {
        const char* name;
        std::string keys;   // from the main menu
        std::string shown;  // on the screen there, and again after fg
        terminal_mode mode;
    };
    const place_case places[] = {
        {"the main menu", "", "( )終了", terminal_mode::key},
        {"the address prompt", "\r\r127.0", "127.0", terminal_mode::tool},  // the line typed so far
        {"the pause", down + down + "\r\r", pause_prompt, terminal_mode::key},
    };
    for (const place_case& place : places) {
        SCOPED_TRACE(place.name);
        pty_session session;
        ASSERT_TRUE(start_pty_session(session, interactive_bash(NETOMIRU_RECORDING_INTERPRETER)));
        ASSERT_NO_FATAL_FAILURE(press_after(session, shell_prompt, std::string(NETOMIRU_PROGRAM) + "\r"));
        const pid_t program = program_of(session);
        ASSERT_GT(program, 0);
        ASSERT_NO_FATAL_FAILURE(press_after(session, "(*)PING\r\n", place.keys));
        ASSERT_TRUE(wait_for_text(session, place.shown)) << session.output;
        ASSERT_TRUE(wait_for_modes(session, in_mode(place.mode, session.modes_at_start)));

        kill(program, SIGTSTP);
        ASSERT_NO_FATAL_FAILURE(press_after(session, shell_prompt, "bg\r"));
        ASSERT_TRUE(wait_for_text(session, "bg\r\n")) << session.output;
        const std::size_t sent_on_at = session.searched_up_to;
        ASSERT_TRUE(wait_for_modes(session, [&](const termios&) {
            return process_state(program) == 'T' && session.output.find(shell_prompt, sent_on_at) != std::string::npos;
        })) << "stopped again at its wait\n" << session.output;
        send_bytes(session, "\r");  // the shell reports the stop
        ASSERT_TRUE(wait_for_text(session, "Stopped")) << session.output;
        ASSERT_TRUE(wait_for_text(session, shell_prompt)) << session.output;
        const std::string while_in_the_background = session.output.substr(sent_on_at);
        for (const std::string& drawing : {screen_clear, std::string("\x1b[?1049h"), place.shown, std::string("ネトミル")})
            EXPECT_EQ(while_in_the_background.find(drawing), std::string::npos)
                << "nothing drawn over the shell's lines\n" << while_in_the_background;

        send_bytes(session, "fg\r");
        ASSERT_TRUE(wait_for_text(session, "fg\r\n")) << session.output;
        ASSERT_TRUE(wait_for_text(session, place.shown)) << "shown again before any key\n" << session.output;
        ASSERT_TRUE(wait_for_modes(session, in_mode(place.mode, session.modes_at_start)));
        kill(program, SIGTERM);
        ASSERT_TRUE(wait_for_text(session, shell_prompt)) << session.output;
        send_bytes(session, "exit\r");
        ASSERT_TRUE(wait_for_exit(session)) << session.output;
        EXPECT_EQ(modes_difference(session.modes_at_start, current_modes(session)), "");
    }
}

// sh -c 'netomiru' as a job of an interactive bash: the shell stops the job
// (the parent sh) while the program's command runs in the program's own
// group. The command ends meanwhile; the program takes the terminal from no
// one, goes back into the stopped job and stops with it, and "fg" brings
// both back with the report and the pause.
TEST(JobControl, TheShellKeepsTheTerminalItTookWhileTheParentsJobWasStopped) {
    stand_in_directory tools;
    const std::string gate = fresh_file_path("gate");
    const std::string interpreter = "#!/bin/sh\n[ \"$2\" = cls ] && exit 0\necho waiting\nwhile [ ! -e '" + gate +
                                    "' ]; do /bin/sleep 0.01; done\necho ended\n";
    add_tool(tools, "interpreter", interpreter.c_str());
    pty_session session;
    ASSERT_TRUE(start_pty_session(session, interactive_bash(tools.path + "/interpreter")));
    ASSERT_NO_FATAL_FAILURE(
        press_after(session, shell_prompt, "sh -c '" + std::string(NETOMIRU_PROGRAM) + "; echo NEXT $?'\r"));
    const pid_t program = program_of(session);
    ASSERT_GT(program, 0);
    ASSERT_NO_FATAL_FAILURE(press_after(session, "(*)PING\r\n", down + down + "\r\r"));
    ASSERT_TRUE(wait_for_text(session, "waiting\r\n")) << session.output;
    const pid_t parents_job = static_cast<pid_t>(process_stat_field(static_cast<pid_t>(process_stat_field(program, 1)), 2));
    ASSERT_GT(parents_job, 0);
    kill(-parents_job, SIGTSTP);
    ASSERT_TRUE(wait_for_text(session, shell_prompt)) << "the shell took the terminal\n" << session.output;
    std::FILE* opened = std::fopen(gate.c_str(), "w");
    ASSERT_NE(opened, nullptr);
    std::fclose(opened);
    ASSERT_TRUE(wait_for_text(session, "ended\r\n")) << session.output;
    ASSERT_TRUE(wait_for_modes(session, [&](const termios&) {
        return process_state(program) == 'T' && process_stat_field(program, 2) == parents_job;
    })) << "stopped in its parent's job\n" << session.output;
    EXPECT_EQ(tcgetpgrp(session.master), session.pid) << "the shell's terminal still";
    send_bytes(session, "fg\r");
    ASSERT_NO_FATAL_FAILURE(press_after(session, pause_prompt, "x"));
    ASSERT_NO_FATAL_FAILURE(press_after(session, "(*)自IPの表示", "qq"));
    ASSERT_TRUE(wait_for_text(session, "NEXT 0\r\n")) << session.output;
    ASSERT_TRUE(wait_for_text(session, shell_prompt)) << session.output;
    send_bytes(session, "exit\r");
    ASSERT_TRUE(wait_for_exit(session)) << session.output;
}

// A command that reads the terminal from a group of its own while the
// program is in the background ("bg") is not handed the terminal then: the
// command stays stopped, and the program's job stops too, as for a read of
// its own, so that the shell reports it and neither uses the processor;
// "fg" hands the terminal on to the command.
TEST(JobControl, ACommandStoppedForTheTerminalWaitsForTheProgramsFg) {
    const std::string gate = fresh_file_path("gate");
    pty_options options = interactive_bash(NETOMIRU_GROUP_LEAVING_INTERPRETER);
    options.environment.push_back("NETOMIRU_TEST_GROUP_ACTION=read");
    options.environment.push_back("NETOMIRU_TEST_GATE=" + gate);
    pty_session session;
    ASSERT_TRUE(start_pty_session(session, options));
    ASSERT_NO_FATAL_FAILURE(press_after(session, shell_prompt, std::string(NETOMIRU_PROGRAM) + "\r"));
    const pid_t program = program_of(session);
    ASSERT_GT(program, 0);
    ASSERT_NO_FATAL_FAILURE(press_after(session, "(*)PING\r\n", down + down + "\r\r"));
    ASSERT_TRUE(wait_for_text(session, "waiting\r\n")) << session.output;
    kill(program, SIGTSTP);
    ASSERT_NO_FATAL_FAILURE(press_after(session, shell_prompt, "bg\r"));
    ASSERT_TRUE(wait_for_text(session, shell_prompt)) << session.output;
    std::FILE* opened = std::fopen(gate.c_str(), "w");
    ASSERT_NE(opened, nullptr);
    std::fclose(opened);
    ASSERT_TRUE(wait_for_text(session, "reading from group ")) << session.output;
    ASSERT_TRUE(wait_for_text(session, "\r\n")) << session.output;
    const pid_t command_group =
        static_cast<pid_t>(std::strtol(session.output.c_str() + session.output.rfind("group ") + 6, nullptr, 10));
    ASSERT_GT(command_group, 0) << session.output;
    ASSERT_TRUE(wait_for_modes(session, [&](const termios&) {
        return process_state(command_group) == 'T' && process_state(program) == 'T';
    })) << session.output;
    EXPECT_EQ(tcgetpgrp(session.master), session.pid) << "the shell's terminal still";
    send_bytes(session, "fg\r");
    ASSERT_TRUE(wait_for_modes(session, [&](const termios&) { return tcgetpgrp(session.master) == command_group; }))
        << "the command's group in the foreground after fg\n" << session.output;
    send_bytes(session, "abc\r");
    ASSERT_TRUE(wait_for_text(session, "read [abc]\r\n")) << session.output;
    ASSERT_NO_FATAL_FAILURE(press_after(session, pause_prompt, "x"));
    ASSERT_NO_FATAL_FAILURE(press_after(session, "(*)自IPの表示", "qq"));
    ASSERT_TRUE(wait_for_text(session, shell_prompt)) << session.output;
    send_bytes(session, "exit\r");
    ASSERT_TRUE(wait_for_exit(session)) << session.output;
    EXPECT_EQ(modes_difference(session.modes_at_start, current_modes(session)), "");
}

}  // namespace
