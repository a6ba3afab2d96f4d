#include "console/posix/text_output.h"

#include <unistd.h>

#include <csignal>

#include <string>
#include <utility>

#include "console/console.h"
#include "console/line_breaks.h"
#include "console/posix/screen_record.h"
#include "console/posix/signals_and_jobs.h"
#include "console/posix/system_calls.h"
#include "console/posix/terminal_encoding.h"
#include "console/posix/terminal_modes.h"
#include "console/text_format.h"

namespace {

// Bytes for standard output not written yet (the built-in cls). Only ever
// held: a write takes them out of it.
std::string held_output;

// write(2) directly, after what is held: every text is on the screen before
// the call returns. No check: a screen that refuses text leaves nobody to tell.
void write_terminal_bytes(int fd, std::string_view bytes) {
    note_shown(fd, bytes);  // to be shown again after a stop
    if (needs_crlf_line_breaks(fd)) {
        write_all(fd, crlf_line_breaks(bytes));
    } else {
        write_all(fd, bytes);
    }
}

}  // namespace

void write_out(int fd, std::string_view utf8_text) {
    const std::string bytes = in_terminal_encoding(utf8_text);
    if (is_the_terminal(fd)) note_text_on_terminal_row(bytes);
    write_terminal_bytes(fd, bytes);
}

void write_to_terminal(std::string_view terminal_bytes) { write_terminal_bytes(terminal_fd(), terminal_bytes); }

void write_text(const char* text) { write_out(STDOUT_FILENO, text); }

void write_line(const char* text) { write_out(STDOUT_FILENO, std::string(text) + '\n'); }

void write_format(const char* format, const char* text) {
    write_out(STDOUT_FILENO, fill_format(format, text));
}

void write_error_line(const char* text) {
    choose_output_encoding();
    write_out(STDERR_FILENO, std::string(text) + '\n');
}

void hold_output(std::string_view terminal_bytes) { held_output += terminal_bytes; }

void send_held_output() {
    if (held_output.empty()) return;
    write_whole(STDOUT_FILENO, std::exchange(held_output, {}));
}

bool write_all(int fd, std::string_view data) {
    // Never over the shell's lines: the program draws in the foreground only.
    if (is_the_terminal(fd)) stop_in_the_background(SIGTTOU);
    if (fd == STDOUT_FILENO && !held_output.empty()) {
        std::string whole = std::exchange(held_output, {});
        whole += data;
        return write_whole(fd, whole);
    }
    send_held_output();
    return write_whole(fd, data);
}

void block_signals(const sigset_t& signals, sigset_t& previous) {
    send_held_output();
    ::sigprocmask(SIG_BLOCK, &signals, &previous);
}
