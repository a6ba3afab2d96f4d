// The built program and the terminal it runs on, in every mode it may be
// found or left in: keys typed ahead of the address prompt and while a
// command runs, terminals found in unusual modes, a stop and a continue from
// outside, a non-blocking output, standard descriptors closed at start.
#include <fcntl.h>
#include <poll.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "pty_session.h"
#include "pty_steps.h"
#include "stand_in_tools.h"
#include "recording_program.h"
#include "support/terminal_screen.h"
#include "test_environment.h"

namespace {

const std::string up = "\x1b[A";
const std::string down = "\x1b[B";
const std::string pause_prompt = "なにかキーを押してください";
const std::string ping_menu_marked = "(*)目的のサーバーが稼働状態か調べる";

std::vector<std::string> commands_besides_cls(const std::string& record) {
    std::vector<std::string> commands;
    for (const std::string& line : file_lines(record)) {
        if (line != "cls") commands.push_back(line);
    }
    return commands;
}

// Enter at the PING menu and the address come together, or the address
// comes key by key: it is the start of the line, never a finished line.
class AddressTypedAhead : public testing::TestWithParam<std::vector<std::string>> {};

TEST_P(AddressTypedAhead, RunsWholeAndOnceAfterItsEnter) {
    const std::vector<std::string>& pieces = GetParam();
    const std::string record = fresh_file_path("commands");
    pty_session session;
    ASSERT_TRUE(start_pty_session(session, program_recording_into(record)));
    ASSERT_NO_FATAL_FAILURE(press_after(session, "(*)PING\r\n", "\r"));
    ASSERT_TRUE(wait_for_text(session, ping_menu_marked));
    const std::size_t menu_end = session.searched_up_to;
    std::string address;
    for (std::size_t i = 0; i + 1 < pieces.size(); ++i) {
        send_bytes(session, pieces[i]);
        address += pieces[i].substr(pieces[i].starts_with("\r") ? 1 : 0);
        session.searched_up_to = menu_end;
        std::string shown = "アドレス:";
        shown += paste_marks_on;
        shown += address;
        ASSERT_TRUE(wait_for_text(session, shown)) << session.output.substr(menu_end);
        EXPECT_EQ(commands_besides_cls(record), std::vector<std::string>{}) << "ran before Enter";
    }
    send_bytes(session, pieces.back());
    ASSERT_TRUE(wait_for_text(session, "「ping 127.0.0.1」を実行しました。\r\n"));
    ASSERT_NO_FATAL_FAILURE(press_after(session, pause_prompt, "x"));
    ASSERT_NO_FATAL_FAILURE(press_after(session, ping_menu_marked, "q"));
    ASSERT_NO_FATAL_FAILURE(press_after(session, "(*)PING\r\n", "q"));
    expect_ended_with_status_zero_and_modes_as_found(session);
    EXPECT_EQ(commands_besides_cls(record), std::vector<std::string>{"ping 127.0.0.1"});
    EXPECT_EQ(count_of(session, "を実行しました"), 1u);
}

INSTANTIATE_TEST_SUITE_P(AtThePingMenu, AddressTypedAhead,
                         testing::Values(std::vector<std::string>{"\r127.0.0.1", "\r"},
                                         std::vector<std::string>{"\r1", "27", ".0.", "0.1", "\r"},
                                         std::vector<std::string>{"\r127.0.0.1\r"}));

// An interpreter that, for the command line written in the gate file, says
// so and waits until the test writes to the fifo; then it records the line.
struct gated_interpreter {
    stand_in_directory tools;
    std::string gate = fresh_file_path("gate");
    std::string fifo = fresh_file_path("fifo");
    std::string record = fresh_file_path("commands");

    gated_interpreter() {
        add_tool(tools, "interpreter",
                 "#!/bin/sh\n"
                 "if [ -e \"$GATE\" ] && [ \"$(cat \"$GATE\")\" = \"$2\" ]; then\n"
                 "  rm -f \"$GATE\"; echo \"[waiting in $2]\"; cat \"$FIFO\" >/dev/null\n"
                 "fi\n"
                 "echo \"$2\" >>\"$RECORD\"\n");
        mkfifo(fifo.c_str(), 0600);
    }
    ~gated_interpreter() {
        unlink(fifo.c_str());
        unlink(record.c_str());
    }
    gated_interpreter(const gated_interpreter&) = delete;
    gated_interpreter& operator=(const gated_interpreter&) = delete;

    pty_options options() const {
        pty_options program;
        program.arguments = {NETOMIRU_PROGRAM};
        program.environment = test_environment();
        for (const std::string& setting : {"COMSPEC=" + tools.path + "/interpreter", "GATE=" + gate,
                                           "FIFO=" + fifo, "RECORD=" + record})
            program.environment.push_back(setting);
        return program;
    }
    void hold(const std::string& command_line) const {
        std::FILE* file = std::fopen(gate.c_str(), "w");
        std::fputs(command_line.c_str(), file);
        std::fclose(file);
    }
    void release() const { close(open(fifo.c_str(), O_WRONLY)); }
};

TEST(KeysWhileACommandRuns, ArriveUnchangedAndUnechoedThroughComspecAndItsCls) {
    gated_interpreter interpreter;
    pty_session session;
    ASSERT_TRUE(start_pty_session(session, interpreter.options()));
    ASSERT_TRUE(wait_for_text(session, "(*)PING\r\n"));

    // During the cls of the redraw after Down: a letter, Down and Enter.
    interpreter.hold("cls");
    send_bytes(session, down);
    ASSERT_TRUE(wait_for_text(session, "[waiting in cls]"));
    ASSERT_TRUE(wait_for_modes(session, in_tool_mode(session.modes_at_start)));
    send_bytes(session, "x" + down + "\r");
    interpreter.release();
    ASSERT_TRUE(wait_for_text(session, "(*)自IPの表示\r\n")) << "the keys drove the menus as typed";

    // During ipconfig: Enter ends the pause after it, Down and Enter run the next entry.
    interpreter.hold("ipconfig");
    send_bytes(session, "\r");
    ASSERT_TRUE(wait_for_text(session, "[waiting in ipconfig]"));
    ASSERT_TRUE(wait_for_modes(session, in_tool_mode(session.modes_at_start)));
    send_bytes(session, "\r" + down + "\r");
    interpreter.release();
    ASSERT_TRUE(wait_for_text(session, "「ipconfig/all」を実行しました。\r\n"));
    ASSERT_NO_FATAL_FAILURE(press_after(session, pause_prompt, " "));
    ASSERT_NO_FATAL_FAILURE(press_after(session, "(*)すべての情報を表示", "q"));
    ASSERT_NO_FATAL_FAILURE(press_after(session, "(*)IPCONFIG", "q"));
    expect_ended_with_status_zero_and_modes_as_found(session);

    EXPECT_EQ(commands_besides_cls(interpreter.record), (std::vector<std::string>{"ipconfig", "ipconfig/all"}));
    EXPECT_EQ(session.output.find('x'), std::string::npos) << "a typed key was echoed";
    EXPECT_EQ(session.output.find("^["), std::string::npos) << "an escape sequence was echoed";
    EXPECT_EQ(session.output.find("[B"), std::string::npos) << "an escape sequence was echoed";
}

// The same keys on a terminal found in another mode give the same screens,
// and the terminal is left exactly as found.
struct found_mode_case {
    const char* name;
    std::function<void(termios&)> change;
};

std::string screens_of_a_ping_run(const found_mode_case& found) {
    const std::string record = fresh_file_path("commands");
    pty_options options = program_recording_into(record);
    options.found_modes = found.change;
    pty_session session;
    EXPECT_TRUE(start_pty_session(session, options));
    press_after(session, "(*)PING\r\n", "\r");
    press_after(session, ping_menu_marked, "\r");
    press_after(session, "アドレス:", "host5\r");
    press_after(session, pause_prompt, "x");
    press_after(session, ping_menu_marked, "q");
    press_after(session, "(*)PING\r\n", "q");
    expect_ended_with_status_zero_and_modes_as_found(session);
    EXPECT_EQ(commands_besides_cls(record), std::vector<std::string>{"ping host5"});
    return session.output;
}

TEST(FoundModes, UnusualModesGiveTheSameScreensAndComeBackExactly) {
    const found_mode_case cases[] = {
        {"raw", [](termios& modes) { cfmakeraw(&modes); }},
        {"-icanon min 0", [](termios& modes) {
             modes.c_lflag &= ~static_cast<tcflag_t>(ICANON);
             modes.c_cc[VMIN] = 0;
         }},
        {"-onlcr", [](termios& modes) { modes.c_oflag &= ~static_cast<tcflag_t>(ONLCR); }},
        {"-opost", [](termios& modes) { modes.c_oflag &= ~static_cast<tcflag_t>(OPOST); }},
        {"-isig -echo", [](termios& modes) { modes.c_lflag &= ~static_cast<tcflag_t>(ISIG | ECHO); }},
        // Every output flag that changes bytes: upper case (the title's bytes
        // would change too), delays and fills, tab expansion, CR rules.
        {"olcuc", [](termios& modes) { modes.c_oflag |= OLCUC; }},
        {"tab3 nl1 cr3 bs1 vt1 ff1 ofill ofdel", [](termios& modes) {
             modes.c_oflag |= TAB3 | NL1 | CR3 | BS1 | VT1 | FF1 | OFILL | OFDEL;
         }},
        {"ocrnl onocr onlret", [](termios& modes) { modes.c_oflag |= OCRNL | ONOCR | ONLRET; }},
    };
    const std::string sane = screens_of_a_ping_run({"sane", nullptr});
    ASSERT_NE(sane.find("アドレス:" + paste_marks_on + "host5\r\n" + paste_marks_off), std::string::npos) << sane;
    for (const found_mode_case& found : cases) {
        SCOPED_TRACE(found.name);
        EXPECT_EQ(screens_of_a_ping_run(found), sane);
    }
}

// The terminal the whole output makes.
terminal_screen screen_of(const pty_session& session, const pty_options& options) {
    terminal_screen screen = blank_screen(options.rows, options.columns);
    feed_screen(screen, session.output);
    return screen;
}

// A stop from outside hands the terminal back as found, on its normal screen; continuing takes the
// program's mode again, whatever the shell set meanwhile, and shows the
// screen again as it was (the shell wrote its lines over it): the menu, or
// the prompt with the line typed so far, which then goes on.
TEST(StopAndContinue, GiveTheTerminalBackAndTakeItAgain) {
    const std::string record = fresh_file_path("commands");
    pty_options options = program_recording_into(record);
    options.own_job = true;
    pty_session session;
    ASSERT_TRUE(start_pty_session(session, options));
    ASSERT_TRUE(wait_for_text(session, "(*)PING\r\n"));
    const pid_t program = program_pid(session);
    ASSERT_GT(program, 0);
    const auto in_key_mode_as_found = in_key_mode(session.modes_at_start);
    const auto in_tool_mode_as_found = in_tool_mode(session.modes_at_start);
    const auto stopped = [&](const termios& modes) {
        return modes_difference(session.modes_at_start, modes).empty() && process_state(program) == 'T';
    };

    ASSERT_TRUE(wait_for_modes(session, in_key_mode_as_found));
    kill(program, SIGTSTP);
    ASSERT_TRUE(wait_for_modes(session, stopped)) << modes_difference(session.modes_at_start, current_modes(session));
    ASSERT_TRUE(wait_for_text(session, leave_alternate_screen));
    EXPECT_FALSE(on_alternate_screen(screen_of(session, options))) << "the shell's screen while stopped";
    session.searched_up_to = session.output.size();
    kill(program, SIGCONT);
    ASSERT_TRUE(wait_for_modes(session, in_key_mode_as_found));
    ASSERT_TRUE(wait_for_text(session, enter_alternate_screen)) << "back on the program's screen";
    ASSERT_TRUE(wait_for_text(session, screen_clear)) << "shown again, after a clear";
    ASSERT_TRUE(wait_for_text(session, "(*)PING\r\n( )TRACERT\r\n")) << "the menu again, in key mode's CR LF";
    const terminal_screen continued = screen_of(session, options);
    EXPECT_TRUE(on_alternate_screen(continued));
    EXPECT_EQ(screen_rows(continued)[3], "(*)PING");
    send_bytes(session, down);
    ASSERT_TRUE(wait_for_text(session, "(*)TRACERT\r\n")) << "the next key redraws";

    // SIGSTOP cannot be caught: the shell puts its own modes back, the program takes its own again.
    kill(program, SIGSTOP);
    ASSERT_TRUE(wait_for_modes(session, [&](const termios&) { return process_state(program) == 'T'; }));
    tcsetattr(session.master, TCSANOW, &session.modes_at_start);
    kill(program, SIGCONT);
    ASSERT_TRUE(wait_for_modes(session, in_key_mode_as_found));

    // At the address prompt: tool mode before the stop and after it, the line still being typed.
    // Bracketed paste is off while the shell has the terminal, on again at the prompt.
    send_bytes(session, "\r\r12");
    ASSERT_TRUE(wait_for_text(session, "アドレス:" + paste_marks_on + "12"));
    ASSERT_TRUE(wait_for_modes(session, in_tool_mode_as_found));
    const std::size_t before_stop = session.output.size();
    kill(program, SIGTSTP);
    ASSERT_TRUE(wait_for_modes(session, stopped));
    ASSERT_TRUE(wait_for_text(session, leave_alternate_screen));
    EXPECT_FALSE(on_alternate_screen(screen_of(session, options))) << "the shell's screen while stopped";
    EXPECT_NE(session.output.find(paste_marks_off, before_stop), std::string::npos) << "bracketed paste off for the shell";
    session.searched_up_to = session.output.size();
    kill(program, SIGCONT);
    ASSERT_TRUE(wait_for_modes(session, in_tool_mode_as_found));
    ASSERT_TRUE(wait_for_text(session, enter_alternate_screen)) << "back on the program's screen";
    ASSERT_TRUE(wait_for_text(session, screen_clear)) << session.output;
    ASSERT_TRUE(wait_for_text(session, "アドレス:12" + paste_marks_on)) << "the prompt again, with the line so far";
    send_bytes(session, "7.0.0.1\r");
    ASSERT_TRUE(wait_for_text(session, "「tracert 127.0.0.1」を実行しました。\r\n"));
    ASSERT_NO_FATAL_FAILURE(press_after(session, pause_prompt, "x"));
    ASSERT_NO_FATAL_FAILURE(press_after(session, "(*)指定アドレスの経路表示", "q"));
    ASSERT_NO_FATAL_FAILURE(press_after(session, "(*)TRACERT\r\n", "q"));
    expect_ended_with_status_zero_and_modes_as_found(session);
}

// The stops a terminal sends a job that reads it or changes its modes from
// the background, sent at a menu and at the prompt: the terminal as found
// while stopped, the program's mode again after the continue.
TEST(StopAndContinue, ABackgroundStopGivesTheTerminalBackToo) {
    for (const int stop : {SIGTTIN, SIGTTOU}) {
        SCOPED_TRACE(sigabbrev_np(stop));
        pty_options options = program_with(test_environment());
        options.own_job = true;
        pty_session session;
        ASSERT_TRUE(start_pty_session(session, options));
        ASSERT_TRUE(wait_for_text(session, "(*)PING\r\n"));
        const pid_t program = program_pid(session);
        ASSERT_GT(program, 0);
        for (const terminal_mode mode : {terminal_mode::key, terminal_mode::tool}) {
            if (mode == terminal_mode::tool) {
                send_bytes(session, "\r\r");
                ASSERT_TRUE(wait_for_text(session, "アドレス:"));
            }
            ASSERT_TRUE(wait_for_modes(session, in_mode(mode, session.modes_at_start)));
            kill(program, stop);
            ASSERT_TRUE(wait_for_modes(session, [&](const termios& modes) {
                return modes_difference(session.modes_at_start, modes).empty() && process_state(program) == 'T';
            })) << modes_difference(session.modes_at_start, current_modes(session)) << " state "
                << process_state(program);
            kill(program, SIGCONT);
            ASSERT_TRUE(wait_for_modes(session, in_mode(mode, session.modes_at_start)))
                << mode_faults(mode, session.modes_at_start, current_modes(session));
        }
    }
}

// A continue that follows no stop (kill -CONT, three times) changes nothing
// on the screen, so nothing is drawn again: at the pause after a command, at
// the address prompt and at a menu, the next key is the next thing drawn.
TEST(StopAndContinue, AContinueWithoutAStopDrawsNothing) {
    struct place_case {
        const char* name;
        std::string keys;       // from the main menu
        std::string waited;     // the place is on the screen
        std::string shown;      // what a redraw of the place would show
        std::string next_key;
        std::string after_key;  // what the key brings
    };
    const place_case cases[] = {
        {"the pause", down + down + "\r\r", pause_prompt, pause_prompt, "x", "(*)自IPの表示"},
        {"the address prompt", "\r\r", "アドレス:", "アドレス:", "7", "7"},
        {"the main menu", "", "( )終了", "(*)PING", down, "(*)TRACERT\r\n"},
    };
    for (const place_case& place : cases) {
        SCOPED_TRACE(place.name);
        pty_options options = program_recording_into(fresh_file_path("commands"));
        pty_session session;
        ASSERT_TRUE(start_pty_session(session, options));
        ASSERT_NO_FATAL_FAILURE(press_after(session, "(*)PING\r\n", place.keys));
        ASSERT_TRUE(wait_for_text(session, place.waited)) << session.output;
        ASSERT_TRUE(wait_for_modes(session, [&](const termios& modes) {
            return in_key_mode(session.modes_at_start)(modes) || in_tool_mode(session.modes_at_start)(modes);
        }));
        const std::size_t continued_at = session.output.size();
        for (int times = 0; times < 3; ++times) kill(session.pid, SIGCONT);
        send_bytes(session, place.next_key);
        ASSERT_TRUE(wait_for_text(session, place.after_key)) << session.output;
        const std::string drawn = session.output.substr(continued_at);
        EXPECT_EQ(drawn.find(place.shown), std::string::npos) << drawn;
        EXPECT_EQ(drawn.find(screen_clear), std::string::npos) << drawn;
        send_bytes(session, "\x1b");  // the prompt's Esc clears its line; at a menu it does nothing
        kill(session.pid, SIGTERM);
        ASSERT_TRUE(wait_for_exit(session));
    }
}

// A continue while the first of a command's tools runs (IPCONFIG's full
// view: hostname, then ip twice, then resolvectl): the screen is not shown
// again between the tools, so each tool's output stays until the report.
TEST(StopAndContinue, DuringACommandKeepEveryToolsOutput) {
    struct continue_case {
        const char* name;
        const char* hostname;  // the first tool
        bool stops;            // the test continues the stopped program
    };
    const continue_case cases[] = {
        {"a continue alone", "#!/bin/sh\necho STANDIN hostname\nkill -CONT $PPID\n", false},
        {"a stop and a continue", "#!/bin/sh\necho STANDIN hostname\nkill -TSTP $PPID\necho STANDIN after\n", true},
    };
    for (const continue_case& test : cases) {
        SCOPED_TRACE(test.name);
        stand_in_directory tools;
        add_tool(tools, "hostname", test.hostname);
        add_tool(tools, "ip");
        add_tool(tools, "resolvectl");
        pty_options options = program_with(with_path(test_environment(), tools.path));
        options.own_job = true;
        pty_session session;
        ASSERT_TRUE(start_pty_session(session, options));
        const pid_t program = program_pid(session);
        ASSERT_GT(program, 0);
        ASSERT_NO_FATAL_FAILURE(press_after(session, "(*)PING\r\n", down + down + "\r"));
        ASSERT_NO_FATAL_FAILURE(press_after(session, "(*)自IPの表示", down + "\r"));
        ASSERT_TRUE(wait_for_text(session, "> hostname\r\n"));
        const std::size_t command_start = session.searched_up_to;
        if (test.stops) {
            ASSERT_TRUE(wait_for_modes(session, [&](const termios&) { return process_state(program) == 'T'; }));
            kill(program, SIGCONT);
        }
        ASSERT_TRUE(wait_for_text(session, "「ipconfig/all」を実行しました。\r\n")) << session.output;
        const std::string command_output = session.output.substr(command_start, session.searched_up_to - command_start);
        EXPECT_EQ(command_output.find(screen_clear), std::string::npos) << command_output;
        for (const char* line : {"STANDIN hostname\r\n", "> ip address show\r\n", "ip [address] [show]\r\n",
                                 "> ip route show\r\n", "ip [route] [show]\r\n", "resolvectl [dns]\r\n"})
            EXPECT_NE(command_output.find(line), std::string::npos) << line << " in\n" << command_output;
        if (test.stops) {
            EXPECT_NE(command_output.find("STANDIN after\r\n"), std::string::npos) << command_output;
        }
        ASSERT_NO_FATAL_FAILURE(press_after(session, pause_prompt, "x"));
        ASSERT_NO_FATAL_FAILURE(press_after(session, "(*)すべての情報を表示", "qq"));
        expect_ended_with_status_zero_and_modes_as_found(session);
    }
}

// The number of the system call pid sleeps in, from /proc/PID/syscall; -1 when
// it runs or is gone.
long system_call_of(pid_t pid) {
    std::FILE* file = std::fopen(("/proc/" + std::to_string(pid) + "/syscall").c_str(), "r");
    if (file == nullptr) return -1;
    char line[256] = {};
    const bool read = std::fgets(line, sizeof line, file) != nullptr;
    std::fclose(file);
    char* end = nullptr;
    const long number = std::strtol(line, &end, 10);
    return read && end != line ? number : -1;
}

// True while pid sleeps in poll: the program waits for its output to drain.
// Where the system has poll of its own, the wait for a key (ppoll) is not it.
bool waiting_in_poll(pid_t pid) {
    const long number = system_call_of(pid);
#ifdef SYS_poll
    return number == SYS_poll;
#else
    return number == SYS_ppoll;
#endif
}

TEST(NonBlockingOutput, LosesNoByte) {
    // Left non-blocking by a parent, standard output refuses to take more
    // while nobody reads the terminal: the program must wait, not drop.
    pty_options options = program_with(test_environment());
    options.nonblocking = true;
    pty_session session;
    ASSERT_TRUE(start_pty_session(session, options));
    ASSERT_TRUE(wait_for_text(session, "(*)PING\r\n"));
    constexpr int moves = 600;  // some 200 kB of screens, more than a terminal holds unread
    std::string keys;
    for (int i = 0; i < moves / 2; ++i) keys += down + up;
    send_bytes(session, keys);
    // Looked at without reading the terminal, which would make room.
    const auto end = std::chrono::steady_clock::now() + default_deadline;
    while (!waiting_in_poll(session.pid) && std::chrono::steady_clock::now() < end) poll(nullptr, 0, 5);
    ASSERT_TRUE(waiting_in_poll(session.pid)) << "the program never waited for its output";
    send_bytes(session, "q");
    expect_ended_with_status_zero_and_modes_as_found(session);
    EXPECT_EQ(count_of(session, screen_clear), static_cast<std::size_t>(moves + 1));
    EXPECT_EQ(count_drawn(session, "( )終了\r\n--------------------------------------\r\n"),
              static_cast<std::size_t>(moves + 1));
}

TEST(NonBlockingOutput, ACommandsOutputArrivesWhole) {
    // A tool writing more than the terminal holds unread, to a terminal left
    // non-blocking: its write must wait, as it does on a blocking one, and
    // never fail with EAGAIN.
    stand_in_directory tools;
    const std::string text_file = tools.path + "/text";
    const std::string pid_file = tools.path + "/pid";
    constexpr std::size_t text_size = 300000;
    {
        std::FILE* file = std::fopen(text_file.c_str(), "w");
        ASSERT_NE(file, nullptr);
        std::fputs(std::string(text_size, 'x').c_str(), file);
        std::fclose(file);
    }
    const std::string script = "#!/bin/sh\n[ \"$1\" = -brief ] || exit 0\necho $$ >" + pid_file +
                               ".new\nmv " + pid_file + ".new " + pid_file + "\nexec cat " + text_file + "\n";
    add_tool(tools, "ip", script.c_str());
    add_tool(tools, "cat", ("#!/bin/sh\nexec /bin/cat \"$@\"\n"));
    add_tool(tools, "mv", ("#!/bin/sh\nexec /bin/mv \"$@\"\n"));
    pty_options options = program_with(with_path(test_environment(), tools.path));
    options.nonblocking = true;
    pty_session session;
    ASSERT_TRUE(start_pty_session(session, options));
    ASSERT_NO_FATAL_FAILURE(press_after(session, "(*)PING\r\n", down + down + "\r"));
    ASSERT_NO_FATAL_FAILURE(press_after(session, "(*)IPCONFIG", "\r"));
    // Not reading the terminal until the tool has either ended (what a lost
    // write does) or waits in write for room.
    const auto end = std::chrono::steady_clock::now() + default_deadline;
    pid_t tool = -1;
    while (std::chrono::steady_clock::now() < end) {
        if (tool <= 0) {
            const std::vector<std::string> lines = file_lines(pid_file);
            if (!lines.empty()) tool = static_cast<pid_t>(std::strtol(lines.front().c_str(), nullptr, 10));
        }
        if (tool > 0 && (process_state(tool) == 0 || process_state(tool) == 'Z' || system_call_of(tool) == SYS_write))
            break;
        poll(nullptr, 0, 5);
    }
    ASSERT_GT(tool, 0) << "the tool never started";
    ASSERT_TRUE(wait_for_text(session, "「ipconfig」を実行しました。\r\n")) << session.output.substr(0, 2000);
    EXPECT_EQ(session.output.find("error"), std::string::npos) << "a write failed";
    EXPECT_EQ(static_cast<std::size_t>(std::count(session.output.begin(), session.output.end(), 'x')), text_size);
    ASSERT_NO_FATAL_FAILURE(press_after(session, pause_prompt, " qq"));
    expect_ended_with_status_zero_and_modes_as_found(session);
}

class ClosedAtStart : public testing::TestWithParam<int> {};

TEST_P(ClosedAtStart, AStandardDescriptorIsOpenedOnDevNull) {
    const int descriptor = GetParam();
    pty_options options = program_with(test_environment());
    options.closed_at_start = descriptor;
    pty_session session;
    ASSERT_TRUE(start_pty_session(session, options));
    ASSERT_TRUE(wait_for_modes(session, in_key_mode(session.modes_at_start)));
    char target[256] = {};
    const std::string link = "/proc/" + std::to_string(session.pid) + "/fd/" + std::to_string(descriptor);
    ASSERT_GT(readlink(link.c_str(), target, sizeof target - 1), 0);
    EXPECT_STREQ(target, "/dev/null") << "descriptor " << descriptor;
    if (descriptor != STDOUT_FILENO) {
        ASSERT_TRUE(wait_for_text(session, "(*)PING\r\n"));
    }
    send_bytes(session, "q");
    expect_ended_with_status_zero_and_modes_as_found(session);
    if (descriptor == STDOUT_FILENO) {
        EXPECT_EQ(session.output, "") << "only standard output shows the screens";
    }
}

INSTANTIATE_TEST_SUITE_P(Descriptors, ClosedAtStart, testing::Values(STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO));

}  // namespace
