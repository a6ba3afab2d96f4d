// A program started on a pseudo-terminal and driven as a user at a terminal
// would drive it: bytes typed in, the screen's bytes collected, the exit
// status and the terminal's modes read back. Also the opposite case: a program
// started with no terminal at all.
#pragma once

#include <sys/resource.h>
#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Long enough for a sanitizer build on a busy machine; a wait ends as soon as
// what it waits for has happened.
inline constexpr std::chrono::milliseconds default_deadline{20000};

// How long the program must stay settled (see program_settled), with no
// output and nothing typed, before a wait gives up on what it waits for: the
// terminal hands typed bytes on to the program a moment after they are
// written, so a state seen once could be a moment too early.
inline constexpr std::chrono::milliseconds settle_span{500};

struct pty_options {
    std::vector<std::string> arguments;    // the program's path first
    std::vector<std::string> environment;  // "NAME=value": the program's whole environment
    std::vector<int> ignored_signals;      // ignored when the program starts, as under nohup
    bool separate_stderr = false;          // standard error to a pipe (error_output), not the terminal
    std::string standard_input_file;       // standard input from this file instead of the terminal
    bool standard_input_pipe = false;      // standard input from a pipe: the session's input_pipe writes to it
    bool closed_standard_output = false;   // standard output to a pipe whose reader has gone
    int closed_at_start = -1;              // this descriptor closed when the program starts
    bool nonblocking = false;              // O_NONBLOCK left on the terminal (and standard input) by the parent
    // The program as a job of a job-control shell: in a process group of its
    // own, in the foreground, below a session leader that only waits for it.
    // Then the program can be stopped; session.pid is the leader's.
    bool own_job = false;
    unsigned short rows = 30;
    unsigned short columns = 100;
    // Changes the terminal's modes before the program starts, as stty would.
    std::function<void(termios&)> found_modes;
    bool timed_start = false;  // session.started_at: when the child called execve
};

struct pty_session {
    pid_t pid = -1;
    int master = -1;      // the terminal's other end: what is typed goes in, the screen comes out
    int error_pipe = -1;  // with separate_stderr
    int input_pipe = -1;  // with standard_input_pipe
    termios modes_at_start{};  // the terminal's modes before the program ran
    std::string output;        // every byte the program wrote to the terminal
    std::size_t searched_up_to = 0;  // where the next wait_for_text starts looking
    std::string error_output;
    bool output_ended = false;  // the terminal gives no more output
    std::chrono::steady_clock::time_point last_output_at{};  // when the latest output came
    std::chrono::steady_clock::time_point last_input_at{};   // when bytes were last typed
    std::chrono::steady_clock::time_point started_at{};      // with timed_start
    rusage resources{};  // what the program used, once exited (ru_maxrss: its peak resident set, KiB)
    bool own_job = false;
    bool exited = false;
    int wait_status = 0;  // as waitpid gives it, once exited

    pty_session() = default;
    pty_session(const pty_session&) = delete;
    pty_session& operator=(const pty_session&) = delete;
    ~pty_session();  // kills and reaps a program still running
};

// Starts the program on a new terminal of its own (it is the session leader
// and the terminal is its controlling terminal), all signals at their
// default action but the ignored ones, no core files. The program starts
// only after modes_at_start has been read. Returns false when it cannot start.
bool start_pty_session(pty_session& session, const pty_options& options);

// Types the bytes.
void send_bytes(pty_session& session, std::string_view bytes);

// Whether the program and the processes below it wait for the test alone:
// for input on the terminal (a read, or a poll of it without a time limit)
// with no typed byte and no signal on its way, or for a child that does.
// False where /proc does not tell.
bool program_settled(pty_session& session);

// Waits until text appears in the output after the previous match, and moves
// past it. Returns false at the deadline, when the program has ended without
// writing it, or as soon as the program has settled (settle_span) without it:
// what it shows then stays, so a failure shows at once, not at the deadline.
bool wait_for_text(pty_session& session, std::string_view text,
                   std::chrono::milliseconds deadline = default_deadline);

// Waits until the program has ended, collecting its output meanwhile; false
// at the deadline, or as soon as the program has settled (it is not ending).
bool wait_for_exit(pty_session& session, std::chrono::milliseconds deadline = default_deadline);

// Waits at most span for output, collects it, and notes whether the program
// has ended. Returns false once the program has ended and all its output is in.
bool collect_output_for(pty_session& session, std::chrono::milliseconds span);

// The terminal's modes now, as the program sees them.
termios current_modes(const pty_session& session);

// "" when the two sets of modes are the same, else what differs.
std::string modes_difference(const termios& expected, const termios& actual);

// The pid of the program itself: session.pid, or with own_job the terminal's
// foreground process group, once the program leads it. -1 at the deadline.
pid_t program_pid(pty_session& session);

// The field after the command's name in /proc/PID/stat: number 0 is the
// state, 1 the parent, 2 the process group, 3 the session. -1 when unread.
long process_stat_field(pid_t pid, int field);

// The process state letter of /proc/PID/stat ('T' when stopped), or 0.
char process_state(pid_t pid);

// The process has ended: it is gone, or a zombie its parent has not reaped yet.
bool process_ended(pid_t pid);

// Closes the terminal's other end: the program's terminal hangs up.
void hang_up(pty_session& session);

// How many times text occurs in the whole output.
std::size_t count_of(const pty_session& session, std::string_view text);

// How many times text occurs in what the program drew on its way: the
// output up to its last switch to the normal screen, behind which a program
// that quits writes its last screen again.
std::size_t count_drawn(const pty_session& session, std::string_view text);

// A program run with no controlling terminal at all (in a new session,
// standard input from /dev/null, standard output and error to pipes).
struct detached_run {
    bool started = false;
    int wait_status = 0;
    std::string output;
    std::string error_output;
};
detached_run run_without_terminal(const pty_options& options,
                                  std::chrono::milliseconds deadline = default_deadline);

// Waits until the terminal's modes satisfy the condition (they change without
// any output to wait for); returns false at the deadline or when the program ends.
template <typename Condition>
bool wait_for_modes(pty_session& session, Condition condition,
                    std::chrono::milliseconds deadline = default_deadline) {
    const auto end = std::chrono::steady_clock::now() + deadline;
    while (!condition(current_modes(session))) {
        if (std::chrono::steady_clock::now() >= end || session.exited) return false;
        collect_output_for(session, std::chrono::milliseconds(5));
    }
    return true;
}

// Waits until the condition holds, for something no output announces (the
// state of another process), collecting output meanwhile: the whole deadline,
// as for any output, also after the program has ended.
template <typename Condition>
bool wait_until(pty_session& session, Condition condition, std::chrono::milliseconds deadline = default_deadline) {
    const auto end = std::chrono::steady_clock::now() + deadline;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= end) return false;
        collect_output_for(session, std::chrono::milliseconds(10));
    }
    return true;
}

// A condition for wait_for_modes: the modes are exactly these.
inline auto modes_are(const termios& expected) {
    return [expected](const termios& modes) { return modes_difference(expected, modes).empty(); };
}
