#include "console/posix/line_input.h"

#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <string>

#include "console/console.h"
#include "console/posix/key_input.h"
#include "console/terminal/line_editor.h"
#include "console/posix/held_output.h"
#include "console/posix/screen_record.h"
#include "console/posix/tty_control.h"
#include "console/posix/text_output.h"
#include "console/posix/window_changes.h"
#include "console/token_reader.h"

namespace {

token_input typed;
line_history earlier_lines;  // for Up and Down, as long as the program runs
bool prompt_ended = false;   // Ctrl+D: this prompt has no line, a later one may
bool bracketed_paste_is_on = false;

// While the prompt edits its line, a paste comes between marks and is text,
// whatever it carries, never keys; at menus, pauses and commands a terminal
// gets no marks it may not expect. On from the first line the prompt reads
// to the token's end.
void use_bracketed_paste(bool on) {
    write_to_terminal(on ? bracketed_paste_on : bracketed_paste_off);
    note_bracketed_paste(on);
    bracketed_paste_is_on = on;
}

// While the prompt reads, SIGWINCH is blocked but while it waits for a key,
// so that a change of the window's size ends that wait and nothing else.
struct window_watch {
    sigset_t found_mask{};
    sigset_t waiting_mask{};  // the found mask, SIGWINCH let through
};

void start_watching_window(window_watch& watch) {
    sigset_t window_signal;
    sigemptyset(&window_signal);
    sigaddset(&window_signal, SIGWINCH);
    block_signals(window_signal, watch.found_mask);
    watch.waiting_mask = watch.found_mask;
    sigdelset(&watch.waiting_mask, SIGWINCH);
}

// A change that came meanwhile is seen by the next wait for a key.
void stop_watching_window(const window_watch& watch) { ::sigprocmask(SIG_SETMASK, &watch.found_mask, nullptr); }

enum class prompt_wake { key, resized, continued };

// Waits until read_key has a key, or the screen is to be shown again: the
// window's size changed, or the program went on after a stop.
prompt_wake wait_for_key_or_new_screen(const window_watch& watch) {
    const int fd = terminal_fd();
    if (key_waits_in_decoder()) return prompt_wake::key;
    for (;;) {
        const bool resized = take_window_change();
        const bool continued = take_continue_notice();
        if (resized) return prompt_wake::resized;
        if (continued) return prompt_wake::continued;
        const int ready = wait_for_input_letting_through(fd, watch.waiting_mask);
        if (ready > 0 || (ready < 0 && errno != EINTR)) return prompt_wake::key;  // or an error read_key meets too
    }
}

// The whole screen again, on the window's width now: the record up to the
// label, which the terminal lays out itself, and the line drawn anew behind
// it; the rows the terminal holds now, rewrapped or not, count for nothing.
// Where the record does not hold the whole screen, the label and the line
// are drawn again from the row the label started on.
void show_prompt_again(line_editor& editor, std::string& echo) {
    const int columns = window_columns();
    if (screen_up_to_prompt(echo)) {
        show_line_again(editor, columns, echo);
    } else {
        change_width(editor, columns, echo);
    }
}

// On the terminal the prompt edits its line itself, from the keys as
// read_key gives them (escape sequences whole), and echoes what it keeps,
// laid out on the window's width behind the label the program wrote.
line_outcome edit_terminal_line(line_editor& editor) {
    window_watch watch;
    start_watching_window(watch);
    start_prompt_record();
    if (!bracketed_paste_is_on) use_bracketed_paste(true);  // not in the record: the redraw writes it
    std::string echo;
    line_outcome outcome = line_outcome::editing;
    while (outcome == line_outcome::editing) {
        const prompt_wake wake = wait_for_key_or_new_screen(watch);
        int code = 0;
        if (wake != prompt_wake::key) {
            show_prompt_again(editor, echo);
            // After a stop the terminal was left without bracketed paste
            // (a resize may have come with the continue).
            echo += bracketed_paste_on;
        } else if (take_typed_key(code)) {
            outcome = edit_line(editor, earlier_lines, code, echo);
        }
        write_to_terminal(echo);
        echo.clear();
    }
    stop_watching_window(watch);
    return outcome;
}

// The line as the prompt left it, for the screen record.
std::string line_as_left(const line_editor& editor, line_outcome outcome) {
    const bool left_by_line_break = outcome == line_outcome::delivered || outcome == line_outcome::input_ended ||
                                    outcome == line_outcome::prompt_ended;
    line_editor drawn = editor;
    if (left_by_line_break) drawn.cursor = drawn.characters.size();
    std::string drawing;
    show_line_again(drawn, drawn.columns, drawing);
    if (left_by_line_break) drawing += '\n';
    return drawing;
}

bool read_terminal_line(std::string& line) {
    line_editor editor = new_line(terminal_encoding(), window_columns(), text_on_terminal_row());
    const line_outcome outcome = edit_terminal_line(editor);
    end_prompt_record(line_as_left(editor, outcome));
    switch (outcome) {
    case line_outcome::editing:
    case line_outcome::delivered:
        note_terminal_line_break();
        line = line_text(editor) + '\n';
        return true;
    case line_outcome::input_ended:
        note_terminal_line_break();
        line = line_text(editor) + end_of_file_byte;
        return true;
    case line_outcome::prompt_ended:
        note_terminal_line_break();
        prompt_ended = true;
        return false;
    case line_outcome::interrupted:
        // The terminal was found without signal keys: Ctrl+C still ends
        // the program at the prompt. Ignored, it ends the prompt only.
        ::raise(SIGINT);
        // cppcheck-suppress unreachableCode ; raise returns when SIGINT is ignored
        prompt_ended = true;
        return false;
    }
    return false;
}

bool in_long_line = false;  // the rest of a line longer than a prompt's bound comes first

bool read_standard_input_byte(std::string& text) {
    char byte = 0;
    if (read_waiting(STDIN_FILENO, &byte, 1, sizeof byte) != 1) return false;
    text += byte;
    return true;
}

// From a pipe or a file, byte by byte, so nothing past the line is consumed.
bool read_stream_line(std::string& line) { return read_first_word(line, in_long_line, read_standard_input_byte); }

bool standard_input_is_the_terminal() { return ::isatty(STDIN_FILENO) == 1 && is_the_terminal(STDIN_FILENO); }

}  // namespace

bool read_token(std::string& address) {
    // While the prompt waits, keys are neither echoed nor cooked by the
    // terminal, and Ctrl+C ends the program.
    use_terminal_mode(terminal_mode::tool);
    prompt_ended = false;
    const bool got = next_token(typed, standard_input_is_the_terminal() ? read_terminal_line : read_stream_line, address);
    if (bracketed_paste_is_on) use_bracketed_paste(false);
    if (prompt_ended) typed.closed = false;  // only a 0x1A or the real end closes the input
    use_terminal_mode(terminal_mode::key);
    return got;
}

void drop_typed_line() { drop_rest_of_line(typed); }
