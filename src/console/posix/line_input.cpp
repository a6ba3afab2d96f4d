#include "console/posix/line_input.h"

#include <unistd.h>

#include <csignal>
#include <string>

#include "console/console.h"
#include "console/posix/key_input.h"
#include "console/posix/screen_record.h"
#include "console/posix/terminal_encoding.h"
#include "console/posix/terminal_modes.h"
#include "console/posix/terminal_waits.h"
#include "console/posix/text_output.h"
#include "console/posix/window_changes.h"
#include "console/terminal/line_editor.h"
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

// On the terminal the prompt edits its line itself, from the keys as
// read_key gives them (escape sequences whole), and echoes what it keeps,
// laid out on the window's width behind the label the program wrote.
line_outcome edit_terminal_line(line_editor& editor) {
    window_watch watch;
    start_watching_window(watch);
    start_prompt_record(editor);  // which shows the prompt again after a stop or a resize
    if (!bracketed_paste_is_on) use_bracketed_paste(true);  // not in the record: the redraw writes it
    std::string echo;
    line_outcome outcome = line_outcome::editing;
    while (outcome == line_outcome::editing) {
        if (!key_waits_in_decoder()) wait_for_prompt_key(watch);
        int code = 0;
        if (!take_typed_key(code)) continue;
        outcome = edit_line(editor, earlier_lines, code, echo);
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
