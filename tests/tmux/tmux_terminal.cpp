/*
 * Drives a tmux server by starting a short-lived tmux client for each request and collecting its
 * standard output through a pipe. The functions that talk to tmux build an argument list and pass
 * it to run_tmux, which reaches the server by the socket name held in tmux_terminal. start_tmux
 * therefore has to come first, since it sets that name. A screen is put together from two such
 * requests, one for the text and one for the cursor.
 */
#include "tmux_terminal.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <sstream>

#include "test_environment.h"

namespace {

// The process id keeps test programs running side by side apart, the counter the terminals within
// one program: in process 812 the second terminal gets netomiru-test-812-1.
std::string new_socket_name() {
    static std::atomic<int> counter{0};
    return "netomiru-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
}

// tmux's own environment: its sockets in the run's directory, a UTF-8 locale.
std::vector<std::string> tmux_environment() {
    return {"PATH=/usr/local/bin:/usr/bin:/bin", "HOME=" + home_directory(), "TMUX_TMPDIR=" + run_directory(),
            "LANG=C.UTF-8"};
}

// The pointers lead into the strings' own buffers, so the vector must outlive their use and stay
// unchanged. The null at the end is how exec and spawn calls find the end of the list.
std::vector<char*> pointers_to(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    pointers.reserve(strings.size() + 1);
    for (std::string& text : strings) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace

std::string run_tmux(const tmux_terminal& terminal, const std::vector<std::string>& arguments, bool& ok) {
    ok = false;
    std::vector<std::string> argv = {"tmux", "-L", terminal.socket, "-f", "/dev/null"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<std::string> environment = tmux_environment();
    int output[2];
    if (::pipe(output) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    // Only the copy on standard output may stay open in the child: any process still holding the
    // write end would keep the read loop below from reaching its end.
    posix_spawn_file_actions_addclose(&actions, output[0]);
    posix_spawn_file_actions_addclose(&actions, output[1]);
    pid_t child = -1;
    const int error = posix_spawnp(&child, "tmux", &actions, nullptr, pointers_to(argv).data(),
                                   pointers_to(environment).data());
    // The parent's own write end is closed before reading for the same reason: read gives 0 only
    // when nobody holds that end.
    posix_spawn_file_actions_destroy(&actions);
    ::close(output[1]);
    std::string text;
    if (error == 0) {
        char buffer[4096];
        for (;;) {
            const ssize_t got = ::read(output[0], buffer, sizeof buffer);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) break;
            text.append(buffer, static_cast<std::size_t>(got));
        }
    }
    ::close(output[0]);
    if (error != 0) return {};
    int status = 0;
    // Waiting comes after the output is read to its end; a child with more output than the pipe
    // holds would otherwise block in its write while this side waited for it.
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return text;
}

// Without a started server there is no socket name to address. The result is ignored, as the
// server may already have ended with its last window.
tmux_terminal::~tmux_terminal() {
    if (!started) return;
    bool ok = false;
    run_tmux(*this, {"kill-server"}, ok);
}

bool start_tmux(tmux_terminal& terminal, int columns, int rows, const std::vector<std::string>& environment,
                const std::vector<std::string>& command) {
    terminal.socket = new_socket_name();
    // env -i: the program gets exactly this environment, not the server's.
    std::vector<std::string> arguments = {"new-session", "-d", "-x", std::to_string(columns), "-y",
                                          std::to_string(rows), "--", "/usr/bin/env", "-i"};
    arguments.insert(arguments.end(), environment.begin(), environment.end());
    arguments.insert(arguments.end(), command.begin(), command.end());
    bool ok = false;
    terminal.started = true;  // whatever came of it, the server is killed at the end
    run_tmux(terminal, arguments, ok);
    return ok;
}

bool type_in_tmux(const tmux_terminal& terminal, std::string_view bytes) {
    if (bytes.empty()) return true;
    bool ok = false;
    // With -l the bytes are sent literally; without it a text that is also a key's name, such as
    // Enter, would become that key.
    run_tmux(terminal, {"send-keys", "-l", std::string(bytes)}, ok);
    return ok;
}

bool resize_tmux(const tmux_terminal& terminal, int columns, int rows) {
    bool ok = false;
    run_tmux(terminal, {"resize-window", "-x", std::to_string(columns), "-y", std::to_string(rows)}, ok);
    return ok;
}

std::string tmux_history(const tmux_terminal& terminal) {
    bool ok = false;
    return run_tmux(terminal, {"capture-pane", "-p", "-S", "-", "-E", "-1"}, ok);
}

std::vector<std::string> tmux_lines(const tmux_terminal& terminal) {
    bool ok = false;
    std::istringstream text(run_tmux(terminal, {"capture-pane", "-p", "-S", "-"}, ok));
    std::vector<std::string> lines;
    for (std::string line; std::getline(text, line);) {
        // On a row of blanks only, find_last_not_of gives npos, and npos + 1 wraps to 0, so the
        // whole row is erased. For "ab  " it gives 1 and the erase starts at 2.
        line.erase(line.find_last_not_of(' ') + 1);
        lines.push_back(line);
    }
    return lines;
}

std::string tmux_format(const tmux_terminal& terminal, const std::string& format) {
    bool ok = false;
    std::string text = run_tmux(terminal, {"display-message", "-p", format}, ok);
    if (!text.empty() && text.back() == '\n') text.pop_back();
    return ok ? text : std::string();
}

std::vector<std::string> tmux_program_environment() {
    std::vector<std::string> environment = test_environment("C.UTF-8");
    for (std::string& variable : environment) {
        // Only an entry that begins with TERM= is replaced; none is added when the list has none.
        if (variable.rfind("TERM=", 0) == 0) variable = "TERM=screen";
    }
    return environment;
}

bool contains_row(const tmux_screen& screen, const std::string& text) {
    return std::any_of(screen.rows.begin(), screen.rows.end(),
                       [&](const std::string& row) { return row.find(text) != std::string::npos; });
}

tmux_screen read_tmux_screen(const tmux_terminal& terminal, int rows) {
    tmux_screen screen;
    bool captured = false;
    const std::string text = run_tmux(terminal, {"capture-pane", "-p"}, captured);
    bool placed = false;
    const std::string cursor = run_tmux(terminal, {"display-message", "-p", "#{cursor_x} #{cursor_y}"}, placed);
    // Unless both requests succeeded the screen goes back with read still false, which makes
    // wait_for_tmux_screen look again.
    if (!captured || !placed) return screen;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        line.erase(line.find_last_not_of(' ') + 1);
        screen.rows.push_back(line);
    }
    // Brought to exactly the window's height, so that whole row lists can be compared with a
    // model's; absent rows become empty strings.
    screen.rows.resize(static_cast<std::size_t>(rows));
    // The format names cursor_x first, so the column is read before the row: "3 5" is column 3,
    // row 5, both counted from 0.
    std::istringstream(cursor) >> screen.cursor_column >> screen.cursor_row;
    screen.read = true;
    return screen;
}
