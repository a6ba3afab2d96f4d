// A real terminal for the tests: tmux, on a server of the test's own
// (a socket in the run's directory, no configuration file), with one
// window running the program. What the window shows is read back with
// capture-pane, the cursor with display-message. The server is killed when
// the tmux_terminal goes, passed or failed.
#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

struct tmux_terminal {
    std::string socket;  // tmux -L SOCKET
    bool started = false;

    tmux_terminal() = default;
    tmux_terminal(const tmux_terminal&) = delete;
    tmux_terminal& operator=(const tmux_terminal&) = delete;
    ~tmux_terminal();  // kill-server
};

// Runs tmux with the arguments on the terminal's server; its standard output.
// ok is false when it could not run or did not end with status 0.
std::string run_tmux(const tmux_terminal& terminal, const std::vector<std::string>& arguments, bool& ok);

// A new server with one window columns by rows running the command with
// exactly this environment. False when tmux could not start it.
bool start_tmux(tmux_terminal& terminal, int columns, int rows, const std::vector<std::string>& environment,
                const std::vector<std::string>& command);

// The keys, as a terminal sends their bytes.
bool type_in_tmux(const tmux_terminal& terminal, std::string_view bytes);

// The window made columns wide; tmux rewraps its rows and tells the program.
bool resize_tmux(const tmux_terminal& terminal, int columns, int rows);

struct tmux_screen {
    std::vector<std::string> rows;  // trailing blanks left out
    int cursor_row = -1;
    int cursor_column = -1;
    bool read = false;
};

// What the window shows now.
tmux_screen read_tmux_screen(const tmux_terminal& terminal, int rows);

// The rows that went above the window, into tmux's history, oldest first.
std::string tmux_history(const tmux_terminal& terminal);

// The history and then the window's rows: all a person can scroll back to,
// one line each, trailing blanks left out.
std::vector<std::string> tmux_lines(const tmux_terminal& terminal);

// What tmux tells of the window in a format ("#{alternate_on}"), without
// the line break; "" when it cannot.
std::string tmux_format(const tmux_terminal& terminal, const std::string& format);

// The environment the program gets in tmux: the tests' own, with the
// terminal tmux says it is.
std::vector<std::string> tmux_program_environment();

// True when a row of the screen holds the text.
bool contains_row(const tmux_screen& screen, const std::string& text);

// Looks at the window until it shows what is wanted, or the deadline passes;
// the screen last seen.
template <typename Wanted>
tmux_screen wait_for_tmux_screen(const tmux_terminal& terminal, Wanted wanted, int rows) {
    constexpr std::chrono::milliseconds deadline{20000};
    constexpr std::chrono::milliseconds between_looks{10};
    const auto end = std::chrono::steady_clock::now() + deadline;
    for (;;) {
        tmux_screen screen = read_tmux_screen(terminal, rows);
        if ((screen.read && wanted(screen)) || std::chrono::steady_clock::now() >= end) return screen;
        std::this_thread::sleep_for(between_looks);
    }
}
