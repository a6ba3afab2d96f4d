#include "console/posix/screen_record.h"

#include <unistd.h>

#include <string>

#include "console/posix/screen_events.h"
#include "console/posix/terminal_modes.h"
#include "console/posix/window_changes.h"
#include "console/terminal/line_editor.h"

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
line_editor* prompt_editor = nullptr;  // while the prompt edits its line

std::string row_so_far;  // what text_on_terminal_row gives

bool holds_whole_screen() { return record_after_clear && record_whole; }

// The clear and the record up to the prompt's label, to be written with the
// line drawn behind it; false when the record does not hold the whole screen.
bool screen_up_to_prompt(std::string& terminal_bytes) {
    if (!holds_whole_screen()) return false;
    terminal_bytes = std::string(clear_for_showing_again) + record;
    return true;
}

// The whole screen again, on the window's width now: the record up to the
// label, which the terminal lays out itself, and the line drawn anew behind
// it; the rows the terminal holds now, rewrapped or not, count for nothing.
// Where the record does not hold the whole screen, the label and the line
// are drawn again from the row the label started on.
void show_prompt_again(line_editor& editor, std::string& bytes) {
    const int columns = window_columns();
    bytes.clear();
    if (screen_up_to_prompt(bytes)) {
        show_line_again(editor, columns, bytes);
    } else {
        change_width(editor, columns, bytes);
    }
    // After a stop the terminal was left without bracketed paste (a resize
    // may have come with the continue); noted, so that a way out turns it off.
    bytes += bracketed_paste_on;
    note_bracketed_paste(true);
}

}  // namespace

void start_screen_record(bool after_clear) {
    take_continue_notice();
    take_window_change();  // one during a command: its output is on the screen
    record.clear();
    // A clear written to standard output reached the screen only if that is the terminal.
    record_after_clear = after_clear && is_the_terminal(STDOUT_FILENO);
    record_whole = true;
    prompt_editor = nullptr;
}

void stop_screen_record() {
    record_whole = false;
    record.clear();
    prompt_editor = nullptr;
}

void note_shown(int fd, std::string_view terminal_bytes) {
    if (prompt_editor != nullptr || !record_whole || !is_the_terminal(fd)) return;
    if (record.size() + terminal_bytes.size() > longest_record) {
        record_whole = false;
        record.clear();
        return;
    }
    record += terminal_bytes;
}

bool take_screen_to_show_again(std::string& bytes) {
    const bool continued = take_continue_notice();
    const bool window_changed = take_window_change();
    if (prompt_editor != nullptr) {
        if (!continued && !window_changed) return false;
        show_prompt_again(*prompt_editor, bytes);
        return true;
    }
    const bool resized = window_changed && holds_whole_screen();
    if ((!continued && !resized) || !record_whole) return false;
    bytes.clear();
    if (record_after_clear) bytes = clear_for_showing_again;
    bytes += record;
    return true;
}

void start_prompt_record(line_editor& editor) { prompt_editor = &editor; }

bool screen_since_clear(std::string& bytes) {
    bytes.clear();
    if (!holds_whole_screen()) return false;
    bytes = record;
    return true;
}

void end_prompt_record(std::string_view line_drawing) {
    prompt_editor = nullptr;
    note_shown(terminal_fd(), line_drawing);
}

void note_text_on_terminal_row(std::string_view terminal_bytes) {
    const std::size_t line_break = terminal_bytes.find_last_of("\r\n");
    if (line_break == std::string_view::npos) {
        row_so_far += terminal_bytes;
    } else {
        row_so_far.assign(terminal_bytes.substr(line_break + 1));
    }
}

std::string_view text_on_terminal_row() { return row_so_far; }

void note_terminal_line_break() { row_so_far.clear(); }
