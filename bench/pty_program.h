// The benchmark's programs on pseudo-terminals of their own, 80 columns by
// 25 rows, through the tests' pty harness (tests/pty/pty_session.h): when
// each one started, every byte it writes and when the latest came, and its
// peak memory.
#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "pty_session.h"

using bench_clock = std::chrono::steady_clock;

// Starts arguments[0] (a path) on a new terminal with exactly this
// environment; session.started_at is when the child called execve (what came
// before is the benchmark's own forking, the same for every program).
bool start_on_pty(pty_session& program, const std::vector<std::string>& arguments,
                  const std::vector<std::string>& environment);

// Waits at most timeout for output and appends what has come. Returns false
// when nothing came: the timeout passed or the output has ended.
bool read_output(pty_session& program, std::chrono::milliseconds timeout);

// Whether the terminal has echo and line editing off (what `stty raw -echo` leaves).
bool terminal_is_raw(const pty_session& program);

// Hangs up, or with `let_it_end` first waits up to the deadline for the
// program to end by itself, then reaps it. Returns its peak resident set
// (ru_maxrss, KiB), or -1 when it had to be killed.
long finish_program(pty_session& program, bool let_it_end, std::chrono::milliseconds deadline);
