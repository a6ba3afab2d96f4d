/*
 * Fits the shared pty session to the benchmark: a fixed terminal size for every program, reads
 * bounded by a timeout, and an end that yields the peak memory. The session's output only grows
 * here, and its length tells whether anything new has come.
 */
#include "pty_program.h"

#include <sys/wait.h>
#include <termios.h>

#include <csignal>

bool start_on_pty(pty_session& program, const std::vector<std::string>& arguments,
                  const std::vector<std::string>& environment) {
    pty_options options;
    options.arguments = arguments;
    options.environment = environment;
    options.rows = 25;
    options.columns = 80;
    options.timed_start = true;
    return start_pty_session(program, options);
}

bool read_output(pty_session& program, std::chrono::milliseconds timeout) {
    const auto end = bench_clock::now() + timeout;
    const std::size_t had = program.output.size();
    // Ends on the first growth, not on the full timeout, so a caller can check the screen after
    // each piece.
    while (program.output.size() == had && !program.output_ended && bench_clock::now() < end) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - bench_clock::now());
        // Its end shows on no descriptor: output after it is still read.
        if (!collect_output_for(program, left) && program.output.size() == had) break;
    }
    return program.output.size() > had;
}

bool terminal_is_raw(const pty_session& program) {
    if (program.master < 0) return false;
    // Both flags must be clear; a terminal with only echo turned off does not yet count as raw.
    return (current_modes(program).c_lflag & static_cast<tcflag_t>(ECHO | ICANON)) == 0;
}

long finish_program(pty_session& program, bool let_it_end, std::chrono::milliseconds deadline) {
    if (!let_it_end) hang_up(program);
    // wait_for_exit keeps reading: a program blocked on a full terminal would never end.
    if (wait_for_exit(program, deadline)) return program.resources.ru_maxrss;
    // SIGKILL cannot be caught or ignored; the second wait then collects the program, and -1 marks
    // the run as having no usable memory figure.
    kill(program.pid, SIGKILL);
    wait_for_exit(program);
    return -1;
}
