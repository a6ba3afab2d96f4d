// A program run on a pseudo-terminal of its own, 80 columns by 25 rows, with
// every byte it writes collected together with when it arrived.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

using bench_clock = std::chrono::steady_clock;

struct pty_program {
    pid_t pid = -1;
    int master = -1;  // the terminal's other end: keys go in, the screen comes out
    std::string output;
    bench_clock::time_point last_arrival{};  // when the latest bytes of output came
    bool output_ended = false;
};

// Starts arguments[0] (a path) on a new terminal with exactly this
// environment; `exec_time` is when the child called execve (what came before
// is the benchmark's own forking, the same for every program).
bool start_on_pty(pty_program& program, const std::vector<std::string>& arguments,
                  const std::vector<std::string>& environment, bench_clock::time_point& exec_time);

// Types the bytes.
void type_bytes(pty_program& program, std::string_view bytes);

// Waits at most timeout for output and appends what has come. Returns false
// when nothing came: the timeout passed or the output has ended.
bool read_output(pty_program& program, std::chrono::milliseconds timeout);

// Whether the terminal has echo and line editing off (what `stty raw -echo` leaves).
bool terminal_is_raw(const pty_program& program);

// Hangs up, or with `let_it_end` first waits up to the deadline for the
// program to end by itself, then reaps it. Returns its peak resident set
// (ru_maxrss, KiB), or -1 when it had to be killed.
long finish_program(pty_program& program, bool let_it_end, std::chrono::milliseconds deadline);
