#include "pty_session.h"
#include "test_environment.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace {

using steady = std::chrono::steady_clock;

// The pointers lead into the given strings, so these must outlive the result and stay unchanged
// until execve. The closing null ends the list: two strings give three pointers.
std::vector<char*> c_strings(const std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    pointers.reserve(strings.size() + 1);
    for (const std::string& s : strings) pointers.push_back(const_cast<char*>(s.c_str()));
    pointers.push_back(nullptr);
    return pointers;
}

// In the child, between fork and exec: every signal at its default action
// and unblocked, then the ones asked for ignored; no core files (SIGQUIT).
void prepare_child(const std::vector<int>& ignored_signals) {
    // Ignored signals and the blocked mask survive an exec, so without this the program would
    // start with whatever the test runner had. The ignored ones come last, or the loop would undo
    // them.
    for (int signal_number = 1; signal_number < NSIG; ++signal_number) std::signal(signal_number, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    for (int signal_number : ignored_signals) std::signal(signal_number, SIG_IGN);
    rlimit no_core{0, 0};
    setrlimit(RLIMIT_CORE, &no_core);
}

// Appends what fd holds now. Returns false once fd is at its end.
bool read_available(int fd, std::string& text) {
    char buffer[4096];
    // Reads until read refuses, so fd must be non-blocking; on a blocking one this would hang
    // after the last byte. EINTR counts as still open, and the next call goes on.
    for (;;) {
        ssize_t got = read(fd, buffer, sizeof buffer);
        if (got > 0) {
            text.append(buffer, static_cast<std::size_t>(got));
            continue;
        }
        // Else end of file, or EIO: the terminal's last user has gone.
        return got < 0 && (errno == EAGAIN || errno == EINTR);
    }
}

// Keeps the other status flags. The flag belongs to the open file, not the descriptor, so it
// survives dup2 and exec.
void set_nonblocking(int fd) { fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK); }

// In the child on the terminal, as a job-control shell starts a job: the
// child forks the program into a process group of its own, makes that the
// terminal's foreground group, and waits for it, ending as it ends. Returns
// in the program only.
void run_as_job() {
    // This pipe holds the program back until its group is in the foreground; before that, using
    // the terminal could stop it. If the parent gives up first, the read meets the end of the pipe
    // and the program exits with 126.
    int go[2];
    if (pipe(go) != 0) _exit(126);
    const pid_t program = fork();
    if (program < 0) _exit(126);
    if (program == 0) {
        close(go[1]);
        setpgid(0, 0);
        char byte = 0;
        if (read(go[0], &byte, 1) != 1) _exit(126);  // once it is the foreground group
        close(go[0]);
        return;
    }
    close(go[0]);
    // Both processes make this call, so the group exists before tcsetpgrp whichever of them runs
    // first.
    setpgid(program, program);
    signal(SIGTTOU, SIG_IGN);  // a session leader may hand its terminal on
    tcsetpgrp(STDIN_FILENO, program);
    if (write(go[1], "g", 1) != 1) _exit(126);
    close(go[1]);
    int status = 0;
    // Without WUNTRACED a stop is not reported, so the wait lasts through SIGTSTP or SIGSTOP until
    // the program really ends.
    while (waitpid(program, &status, 0) == -1 && errno == EINTR) {
    }
    // Dies of the same signal, so the test's wait status reads as if the program were its direct
    // child. The default action is put back first because the signal may be ignored here.
    if (WIFSIGNALED(status)) {
        signal(WTERMSIG(status), SIG_DFL);
        kill(getpid(), WTERMSIG(status));
    }
    _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 126);
}

// Once reaped, the pid may be given to another process, so exited keeps it from being waited for
// again, here and in the destructor.
void note_exit(pty_session& session) {
    if (session.exited || session.pid <= 0) return;
    if (wait4(session.pid, &session.wait_status, WNOHANG, &session.resources) == session.pid) session.exited = true;
}

// Appends what the terminal holds now, noting when output came.
void read_terminal(pty_session& session) {
    const std::size_t had = session.output.size();
    if (!read_available(session.master, session.output)) session.output_ended = true;
    if (session.output.size() > had) session.last_output_at = steady::now();
}

// Whether the program has settled: it and every process below it wait for
// nothing the test does not do next. Each process either waits for a child
// (the leader of a job, the program while a command runs is not: its child
// is still working), or blocks without a time limit in a read or a poll of
// the terminal alone; no signal is pending for any of them, and no typed
// byte waits in the terminal for them. Read from /proc (the call each is
// in, its descriptors, its pending signals); where /proc does not tell, the
// program counts as busy and a wait runs to its deadline as before.
std::string proc_text(pid_t pid, const char* name) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/" + name);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

std::vector<pid_t> children_of(pid_t pid) {
    std::istringstream listed(proc_text(pid, ("task/" + std::to_string(pid) + "/children").c_str()));
    std::vector<pid_t> children;
    for (pid_t child = 0; listed >> child;) children.push_back(child);
    return children;
}

bool is_terminal(pid_t pid, long long fd, const std::string& terminal) {
    char target[256];
    const std::string link = "/proc/" + std::to_string(pid) + "/fd/" + std::to_string(fd);
    const ssize_t length = readlink(link.c_str(), target, sizeof target - 1);
    if (length <= 0) return false;
    // The program reads the terminal through /dev/tty, which is this terminal for every process of the session.
    const std::string opened(target, static_cast<std::size_t>(length));
    return opened == terminal || opened == "/dev/tty";
}

// The descriptors of a poll the process is in, read from its memory.
bool polls_terminal_alone(pid_t pid, unsigned long long fds_at, unsigned long long count, const std::string& terminal) {
    if (count == 0 || count > 8) return false;
    pollfd fds[8];
    const int memory = open(("/proc/" + std::to_string(pid) + "/mem").c_str(), O_RDONLY | O_CLOEXEC);
    if (memory < 0) return false;
    const auto size = static_cast<ssize_t>(count * sizeof(pollfd));
    const bool read_whole = pread(memory, fds, static_cast<std::size_t>(size), static_cast<off_t>(fds_at)) == size;
    close(memory);
    return read_whole && std::all_of(fds, fds + count, [&](const pollfd& fd) { return is_terminal(pid, fd.fd, terminal); });
}

// No signal pending that the process does not block.
bool no_signal_pending(pid_t pid) {
    std::istringstream status(proc_text(pid, "status"));
    unsigned long long pending = 0;
    unsigned long long blocked = 0;
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("SigPnd:") || line.starts_with("ShdPnd:")) pending |= std::stoull(line.substr(7), nullptr, 16);
        if (line.starts_with("SigBlk:")) blocked = std::stoull(line.substr(7), nullptr, 16);
    }
    return (pending & ~blocked) == 0;
}

bool process_waits_for_the_test(pid_t pid, const std::string& terminal) {
    std::istringstream call(proc_text(pid, "syscall"));
    long long number = -1;
    unsigned long long arguments[3] = {};
    if (!(call >> number >> std::hex >> arguments[0] >> arguments[1] >> arguments[2])) return false;
    if (!no_signal_pending(pid)) return false;
    const std::vector<pid_t> children = children_of(pid);
    if (number == SYS_wait4 || number == SYS_waitid) {
        return !children.empty() && std::all_of(children.begin(), children.end(), [&](pid_t child) {
            return process_waits_for_the_test(child, terminal);
        });
    }
    if (!children.empty()) return false;
    if (number == SYS_read) return is_terminal(pid, static_cast<long long>(arguments[0]), terminal);
#ifdef SYS_poll
    if (number == SYS_poll)
        return static_cast<int>(arguments[2]) < 0 && polls_terminal_alone(pid, arguments[0], arguments[1], terminal);
#endif
    if (number == SYS_ppoll) return arguments[2] == 0 && polls_terminal_alone(pid, arguments[0], arguments[1], terminal);
    return false;
}

// Typed bytes the terminal still holds for the program.
bool typed_bytes_waiting(const std::string& terminal) {
    const int slave = open(terminal.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (slave < 0) return true;
    int waiting = 0;
    const bool known = ioctl(slave, FIONREAD, &waiting) == 0;
    close(slave);
    return !known || waiting > 0;
}

// Never negative, since poll takes a negative timeout as endless. Less than a millisecond left
// rounds down to 0.
std::chrono::milliseconds left_until(steady::time_point end) {
    return std::max(std::chrono::milliseconds(0),
                    std::chrono::duration_cast<std::chrono::milliseconds>(end - steady::now()));
}

}  // namespace

// A program still running is killed and reaped, so a test that fails halfway leaves no zombie
// behind.
pty_session::~pty_session() {
    if (pid > 0 && !exited) {
        kill(pid, SIGKILL);
        wait4(pid, &wait_status, 0, &resources);
    }
    if (master >= 0) close(master);
    if (error_pipe >= 0) close(error_pipe);
    if (input_pipe >= 0) close(input_pipe);
}

// True means the child was let go and, with timed_start, that its time arrived. A failing execve
// still gives true and shows later as exit status 127.
bool start_pty_session(pty_session& session, const pty_options& options) {
    if (options.arguments.empty()) return false;
    std::vector<char*> argv = c_strings(options.arguments);
    std::vector<char*> envp = c_strings(options.environment);
    int start_signal[2];
    int error_fds[2] = {-1, -1};
    int input_fds[2] = {-1, -1};
    int start_time[2] = {-1, -1};
    // Close-on-exec keeps these ends out of the program; holding the write end of its own input
    // pipe, it would never see that input end. The copies made by dup2 do not carry the flag.
    if (pipe2(start_signal, O_CLOEXEC) != 0) return false;
    if (options.timed_start && pipe2(start_time, O_CLOEXEC) != 0) return false;
    if (options.separate_stderr && pipe2(error_fds, O_CLOEXEC) != 0) return false;
    if (options.standard_input_pipe && pipe2(input_fds, O_CLOEXEC) != 0) return false;

    session.own_job = options.own_job;
    winsize size{options.rows, options.columns, 0, 0};
    session.pid = forkpty(&session.master, nullptr, nullptr, &size);
    if (session.pid == 0) {
        char go = 0;
        // The child's own write end must go first, or the read below could not end when the parent
        // closes its end without writing.
        close(start_signal[1]);
        if (read(start_signal[0], &go, 1) != 1) _exit(126);
        if (options.separate_stderr) dup2(error_fds[1], STDERR_FILENO);
        if (!options.standard_input_file.empty()) {
            const int input = open(options.standard_input_file.c_str(), O_RDONLY);
            if (input < 0 || dup2(input, STDIN_FILENO) < 0) _exit(126);
        }
        if (options.standard_input_pipe && dup2(input_fds[0], STDIN_FILENO) < 0) _exit(126);
        // A pipe whose read end is already closed: writing to it raises SIGPIPE, or fails with
        // EPIPE where that is ignored.
        if (options.closed_standard_output) {
            int output[2];
            if (pipe(output) != 0 || close(output[0]) != 0 || dup2(output[1], STDOUT_FILENO) < 0) _exit(126);
            close(output[1]);
        }
        // After the redirections, so that the flag lands on what the program will really use.
        if (options.nonblocking) {
            set_nonblocking(STDIN_FILENO);
            set_nonblocking(STDOUT_FILENO);
        }
        prepare_child(options.ignored_signals);
        if (options.own_job) run_as_job();
        // Only after run_as_job, which needs standard input to hand over the terminal. The time is
        // taken last, so the setup is not counted in it.
        if (options.closed_at_start >= 0) close(options.closed_at_start);
        if (options.timed_start) {
            // The monotonic clock is the same in both processes.
            const steady::time_point now = steady::now();
            if (write(start_time[1], &now, sizeof now) != sizeof now) _exit(126);
        }
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    close(start_signal[0]);
    if (error_fds[1] >= 0) close(error_fds[1]);
    if (input_fds[0] >= 0) close(input_fds[0]);
    // Pipes not asked for stay at -1, which the other functions take as absent.
    session.error_pipe = error_fds[0];
    session.input_pipe = input_fds[1];
    if (session.pid < 0) {
        close(start_signal[1]);
        for (int fd : start_time)
            if (fd >= 0) close(fd);
        return false;
    }
    // The child still waits, so these are the modes before the program touches them. They are read
    // back after the change because tcsetattr may succeed without applying everything; later
    // comparisons need what the terminal really holds.
    tcgetattr(session.master, &session.modes_at_start);
    if (options.found_modes) {
        options.found_modes(session.modes_at_start);
        tcsetattr(session.master, TCSANOW, &session.modes_at_start);
        tcgetattr(session.master, &session.modes_at_start);
    }
    set_nonblocking(session.master);
    if (session.error_pipe >= 0) set_nonblocking(session.error_pipe);
    const bool released = write(start_signal[1], "g", 1) == 1;
    close(start_signal[1]);
    if (!options.timed_start) return released;
    // With the parent's copy closed, a child that dies before sending its time ends the read
    // instead of leaving it waiting.
    close(start_time[1]);
    const bool timed = released && read(start_time[0], &session.started_at, sizeof session.started_at) ==
                                       static_cast<ssize_t>(sizeof session.started_at);
    close(start_time[0]);
    return timed;
}

void send_bytes(pty_session& session, std::string_view bytes) {
    while (!bytes.empty() && session.master >= 0) {
        ssize_t written = write(session.master, bytes.data(), bytes.size());
        if (written < 0 && errno == EAGAIN) {
            collect_output_for(session, std::chrono::milliseconds(5));  // let the program read
            continue;
        }
        if (written <= 0) return;
        bytes.remove_prefix(static_cast<std::size_t>(written));
        session.last_input_at = steady::now();
    }
}

// One round of at most 10 ms, even for a longer span, so callers loop until their own deadline.
// Returns false once the program has been reaped.
bool collect_output_for(pty_session& session, std::chrono::milliseconds span) {
    pollfd fds[2];
    nfds_t count = 0;
    if (!session.output_ended) fds[count++] = {session.master, POLLIN, 0};
    if (session.error_pipe >= 0) fds[count++] = {session.error_pipe, POLLIN, 0};
    // Short rounds: the end of the program shows on no descriptor.
    const int timeout = static_cast<int>(std::min<std::chrono::milliseconds::rep>(span.count(), 10));
    // With nothing left to watch, poll is a plain sleep, which keeps the callers' loops from
    // spinning until the exit.
    poll(count > 0 ? fds : nullptr, count, timeout);
    if (count > 0) {
        if (!session.output_ended) read_terminal(session);
        if (session.error_pipe >= 0 && !read_available(session.error_pipe, session.error_output)) {
            close(session.error_pipe);
            session.error_pipe = -1;
        }
    }
    // The exit is noted before the last read, so bytes written between the poll above and the exit
    // are not missed.
    note_exit(session);
    if (!session.exited) return true;
    // Gone: what it wrote last is still in the terminal and the pipe.
    if (!session.output_ended) read_terminal(session);
    if (session.error_pipe >= 0) read_available(session.error_pipe, session.error_output);
    return false;
}

bool program_settled(pty_session& session) {
    if (session.exited || session.pid <= 0 || session.master < 0 || session.output_ended) return false;
    const char* const name = ptsname(session.master);
    if (name == nullptr) return false;
    const std::string terminal = name;
    return !typed_bytes_waiting(terminal) && process_waits_for_the_test(session.pid, terminal);
}

namespace {

// After a round of collecting output: whether the program has stayed settled
// for settle_span, with no output and nothing typed meanwhile. Then what it
// shows stays, and what a wait waits for is not coming.
bool settled_long_enough(pty_session& session, std::size_t output_before, steady::time_point& settled_since) {
    if (session.output.size() != output_before || steady::now() - session.last_input_at < settle_span ||
        !program_settled(session)) {
        settled_since = {};
        return false;
    }
    if (settled_since == steady::time_point{}) settled_since = steady::now();
    return steady::now() - settled_since >= settle_span;
}

}  // namespace

bool wait_for_text(pty_session& session, std::string_view text, std::chrono::milliseconds deadline) {
    const auto end = steady::now() + deadline;
    steady::time_point settled_since{};
    for (;;) {
        if (std::size_t at = session.output.find(text, session.searched_up_to); at != std::string::npos) {
            session.searched_up_to = at + text.size();
            return true;
        }
        if (steady::now() >= end) return false;
        const std::size_t had = session.output.size();
        if (!collect_output_for(session, left_until(end)) && session.output.find(text, session.searched_up_to) ==
                                                                  std::string::npos)
            return false;
        if (settled_long_enough(session, had, settled_since)) return false;
    }
}

bool wait_for_exit(pty_session& session, std::chrono::milliseconds deadline) {
    const auto end = steady::now() + deadline;
    steady::time_point settled_since{};
    for (std::size_t had = session.output.size(); collect_output_for(session, left_until(end)); had = session.output.size()) {
        if (steady::now() >= end || settled_long_enough(session, had, settled_since)) return false;
    }
    return true;
}

termios current_modes(const pty_session& session) {
    termios modes{};
    tcgetattr(session.master, &modes);
    return modes;
}

// Empty when all is equal. Values are in octal: 1 wanted but 0 found in c_cc[6] gives "c_cc[6]:
// expected 01, got 0".
std::string modes_difference(const termios& expected, const termios& actual) {
    std::string difference;
    auto compare = [&](const char* name, unsigned long want, unsigned long got) {
        if (want == got) return;
        char line[96];
        std::snprintf(line, sizeof line, "%s: expected %#lo, got %#lo\n", name, want, got);
        difference += line;
    };
    compare("c_iflag", expected.c_iflag, actual.c_iflag);
    compare("c_oflag", expected.c_oflag, actual.c_oflag);
    compare("c_cflag", expected.c_cflag, actual.c_cflag);
    compare("c_lflag", expected.c_lflag, actual.c_lflag);
    for (std::size_t i = 0; i < NCCS; ++i) {
        const std::string name = "c_cc[" + std::to_string(i) + "]";
        compare(name.c_str(), expected.c_cc[i], actual.c_cc[i]);
    }
    compare("input speed", cfgetispeed(&expected), cfgetispeed(&actual));
    compare("output speed", cfgetospeed(&expected), cfgetospeed(&actual));
    return difference;
}

// In a job of its own, session.pid is only the parent waiting in run_as_job. The program leads the
// foreground group, so that group's id is its pid; until the handover the terminal still names
// session.pid, hence the loop.
pid_t program_pid(pty_session& session) {
    const auto end = steady::now() + default_deadline;
    for (;;) {
        const pid_t foreground = tcgetpgrp(session.master);
        if (!session.own_job) return session.pid;
        if (foreground > 0 && foreground != session.pid) return foreground;
        if (steady::now() >= end || !collect_output_for(session, std::chrono::milliseconds(5))) return -1;
    }
}

long process_stat_field(pid_t pid, int field) {
    const std::string stat = proc_text(pid, "stat");
    const std::size_t name_end = stat.rfind(')');
    // "pid (name) S ...": the name may hold blanks and brackets, and ends at the last ")".
    if (name_end == std::string::npos || name_end + 2 >= stat.size()) return -1;
    const char* at = stat.c_str() + name_end + 2;
    for (int skipped = 0; skipped < field; ++skipped) {
        at = std::strchr(at, ' ');
        if (at == nullptr) return -1;
        ++at;
    }
    return field == 0 ? *at : std::strtol(at, nullptr, 10);
}

char process_state(pid_t pid) {
    const long state = process_stat_field(pid, 0);
    return state > 0 ? static_cast<char>(state) : '\0';
}

bool process_ended(pid_t pid) {
    const char state = process_state(pid);
    return state == 0 || state == 'Z';
}

// Closing the master hangs up the terminal. The -1 and output_ended keep later calls off the
// closed descriptor, while the exit can still be collected.
void hang_up(pty_session& session) {
    if (session.master < 0) return;
    close(session.master);
    session.master = -1;
    session.output_ended = true;
}

namespace {

std::size_t count_in(std::string_view output, std::string_view text) {
    std::size_t count = 0;
    for (std::size_t at = output.find(text); at != std::string_view::npos; at = output.find(text, at + 1)) ++count;
    return count;
}

}  // namespace

std::size_t count_of(const pty_session& session, std::string_view text) { return count_in(session.output, text); }

std::size_t count_drawn(const pty_session& session, std::string_view text) {
    return count_in(std::string_view(session.output).substr(0, session.output.rfind(leave_alternate_screen)), text);
}

detached_run run_without_terminal(const pty_options& options, std::chrono::milliseconds deadline) {
    detached_run run;
    if (options.arguments.empty()) return run;
    std::vector<char*> argv = c_strings(options.arguments);
    std::vector<char*> envp = c_strings(options.environment);
    int output_fds[2];
    int error_fds[2];
    if (pipe2(output_fds, O_CLOEXEC) != 0) return run;
    if (pipe2(error_fds, O_CLOEXEC) != 0) return run;
    const pid_t pid = fork();
    if (pid == 0) {
        setsid();  // a new session has no controlling terminal
        const int null_input = open("/dev/null", O_RDONLY);
        dup2(null_input, STDIN_FILENO);
        dup2(output_fds[1], STDOUT_FILENO);
        dup2(error_fds[1], STDERR_FILENO);
        prepare_child(options.ignored_signals);
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    // While the parent held these write ends, its reads would never reach the end of the output.
    close(output_fds[1]);
    close(error_fds[1]);
    set_nonblocking(output_fds[0]);
    set_nonblocking(error_fds[0]);
    run.started = pid > 0;
    const auto end = steady::now() + deadline;
    bool output_open = run.started;
    bool error_open = output_open;
    while ((output_open || error_open) && steady::now() < end) {
        // poll skips a negative descriptor and sets its revents to 0, so a finished pipe drops out
        // while the other goes on. Any event leads to a read, as a hang-up can come without
        // POLLIN.
        pollfd fds[2] = {{output_open ? output_fds[0] : -1, POLLIN, 0}, {error_open ? error_fds[0] : -1, POLLIN, 0}};
        poll(fds, 2, static_cast<int>(left_until(end).count()));
        if (output_open && fds[0].revents != 0) output_open = read_available(output_fds[0], run.output);
        if (error_open && fds[1].revents != 0) error_open = read_available(error_fds[0], run.error_output);
    }
    close(output_fds[0]);
    close(error_fds[0]);
    if (run.started) {
        if (output_open || error_open) kill(pid, SIGKILL);  // the deadline passed
        waitpid(pid, &run.wait_status, 0);
    }
    return run;
}
