#include "console/posix/screen_record.h"

#include <unistd.h>

#include <string>

#include "console/posix/tty_control.h"
#include "console/posix/window_changes.h"

namespace {

// More than any screen with a long line's echo; past it nothing is shown again.
constexpr std::size_t longest_record = std::size_t{64} * 1024;

// Home and clear, as the built-in "cls" that started the screen: in the
// alternate screen no copy reaches the scrollback, and without one nothing
// the person had there is erased from it.
constexpr std::string_view clear_for_showing_again = "\x1b[H\x1b[2J";

std::string record;
bool record_after_clear = false;
bool record_whole = true;
bool prompt_editing = false;

bool holds_whole_screen() { return record_after_clear && record_whole; }

}  // namespace

void start_screen_record(bool after_clear) {
    take_continue_notice();
    take_window_change();  // one during a command: its output is on the screen
    record.clear();
    // A clear written to standard output reached the screen only if that is the terminal.
    record_after_clear = after_clear && is_the_terminal(STDOUT_FILENO);
    record_whole = true;
    prompt_editing = false;
}

void stop_screen_record() {
    record_whole = false;
    record.clear();
    prompt_editing = false;
}

void note_shown(int fd, std::string_view terminal_bytes) {
    if (prompt_editing || !record_whole || !is_the_terminal(fd)) return;
    if (record.size() + terminal_bytes.size() > longest_record) {
        record_whole = false;
        record.clear();
        return;
    }
    record += terminal_bytes;
}

bool take_screen_to_show_again(std::string& bytes) {
    if (prompt_editing) return false;
    const bool continued = take_continue_notice();
    const bool resized = take_window_change() && holds_whole_screen();
    if ((!continued && !resized) || !record_whole) return false;
    bytes.clear();
    if (record_after_clear) bytes = clear_for_showing_again;
    bytes += record;
    return true;
}

void start_prompt_record() { prompt_editing = true; }

bool screen_up_to_prompt(std::string& terminal_bytes) {
    if (!holds_whole_screen()) return false;
    terminal_bytes = std::string(clear_for_showing_again) + record;
    return true;
}

bool screen_since_clear(std::string& bytes) {
    bytes.clear();
    if (!holds_whole_screen()) return false;
    bytes = record;
    return true;
}

void end_prompt_record(std::string_view line_drawing) {
    prompt_editing = false;
    note_shown(terminal_fd(), line_drawing);
}
