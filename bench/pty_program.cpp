#include "pty_program.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <ctime>

namespace {

std::vector<char*> c_strings(const std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    pointers.reserve(strings.size() + 1);
    for (const std::string& text : strings) pointers.push_back(const_cast<char*>(text.c_str()));
    pointers.push_back(nullptr);
    return pointers;
}

void close_master(pty_program& program) {
    if (program.master < 0) return;
    ::close(program.master);
    program.master = -1;
    program.output_ended = true;
}

}  // namespace

bool start_on_pty(pty_program& program, const std::vector<std::string>& arguments,
                  const std::vector<std::string>& environment, bench_clock::time_point& exec_time) {
    std::vector<char*> argv = c_strings(arguments);
    std::vector<char*> envp = c_strings(environment);
    int exec_time_pipe[2];
    if (::pipe2(exec_time_pipe, O_CLOEXEC) != 0) return false;
    winsize size{25, 80, 0, 0};
    program.pid = ::forkpty(&program.master, nullptr, nullptr, &size);
    if (program.pid == 0) {
        for (int signal_number = 1; signal_number < NSIG; ++signal_number) std::signal(signal_number, SIG_DFL);
        // The monotonic clock is the same in both processes.
        const bench_clock::time_point now = bench_clock::now();
        if (::write(exec_time_pipe[1], &now, sizeof now) != sizeof now) ::_exit(126);
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    ::close(exec_time_pipe[1]);
    const bool timed = program.pid > 0 && ::read(exec_time_pipe[0], &exec_time, sizeof exec_time) ==
                                              static_cast<ssize_t>(sizeof exec_time);
    ::close(exec_time_pipe[0]);
    if (program.pid < 0) return false;
    if (!timed) return false;
    ::fcntl(program.master, F_SETFL, ::fcntl(program.master, F_GETFL) | O_NONBLOCK);
    return true;
}

void type_bytes(pty_program& program, std::string_view bytes) {
    while (!bytes.empty() && program.master >= 0) {
        const ssize_t written = ::write(program.master, bytes.data(), bytes.size());
        if (written < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (written <= 0) return;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

bool read_output(pty_program& program, std::chrono::milliseconds timeout) {
    if (program.output_ended) return false;
    pollfd terminal{program.master, POLLIN, 0};
    if (::poll(&terminal, 1, static_cast<int>(timeout.count())) <= 0) return false;
    bool got_some = false;
    char buffer[16384];
    for (;;) {
        const ssize_t got = ::read(program.master, buffer, sizeof buffer);
        if (got > 0) {
            program.output.append(buffer, static_cast<std::size_t>(got));
            program.last_arrival = bench_clock::now();
            got_some = true;
            continue;
        }
        if (got < 0 && (errno == EAGAIN || errno == EINTR)) return got_some;
        program.output_ended = true;  // EIO: the program and its children have closed the terminal
        return got_some;
    }
}

bool terminal_is_raw(const pty_program& program) {
    termios modes{};
    if (::tcgetattr(program.master, &modes) != 0) return false;
    return (modes.c_lflag & static_cast<tcflag_t>(ECHO | ICANON)) == 0;
}

long finish_program(pty_program& program, bool let_it_end, std::chrono::milliseconds deadline) {
    if (!let_it_end) close_master(program);
    const auto end = bench_clock::now() + deadline;
    int status = 0;
    rusage usage{};
    pid_t reaped = 0;
    // Keep reading: a program blocked on a full terminal would never end.
    while ((reaped = ::wait4(program.pid, &status, WNOHANG, &usage)) == 0 && bench_clock::now() < end) {
        if (!read_output(program, std::chrono::milliseconds(5)) && program.output_ended) {
            const timespec pause{0, 1'000'000};
            ::nanosleep(&pause, nullptr);  // nothing left to read; the end shows on no descriptor
        }
    }
    long peak = usage.ru_maxrss;
    if (reaped == 0) {
        ::kill(program.pid, SIGKILL);
        ::wait4(program.pid, &status, 0, &usage);
        peak = -1;
    }
    program.pid = -1;
    close_master(program);
    return peak;
}
