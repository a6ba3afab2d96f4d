// What the program has shown on the terminal since the screen was last
// cleared, so that the screen comes back as it was after a stop and `fg`,
// and, when the program drew it whole, after a change of the window's size:
// the menu, or the prompt with the line typed so far. The one owner of the
// events that make a screen be shown again (a SIGCONT, a SIGWINCH): only
// take_screen_to_show_again takes them, which the waits call before each
// wait, and it alone decides what is drawn.
#pragma once

#include <string>
#include <string_view>

#include "console/terminal/line_editor.h"

// A new record starts after every command: after "cls" it holds the whole
// screen; after another command only what the program writes below the
// command's own output. A stop during a command is not shown again: the
// command's output is on the screen; nor is a change of the window's size
// then, or below a command's output.
void start_screen_record(bool after_clear);

// A command other than "cls" starts: until the next record, nothing is kept
// and nothing is shown again.
void stop_screen_record();

// Bytes the program wrote to fd, in the terminal's encoding with LF line
// breaks; kept when fd is the terminal, but not while the prompt edits its line.
void note_shown(int fd, std::string_view terminal_bytes);

// After a SIGCONT, once: true, with the clear (if the record started with
// one) and the record in bytes, LF line breaks. After a change of the
// window's size: the same, when the record holds the whole screen.
// While the prompt edits its line, after either: the prompt again, on the
// window's width now (see start_prompt_record). Otherwise false.
bool take_screen_to_show_again(std::string& bytes);

// What the record holds, without the clear, when it holds the whole screen
// since a clear; otherwise false, and bytes is left empty.
bool screen_since_clear(std::string& bytes);

// The prompt edits its line, editor, behind what the record holds now (the
// label): its echo is not kept, since it shows the line only on the width it
// was made for. After a stop or a change of the window's size the screen
// comes back from the record up to the label with the line drawn anew behind
// it, laid out on the new width (the editor takes it), or, where the record
// does not hold the whole screen, the label and the line from the label's
// row; bracketed paste on again. The record refers to editor until
// end_prompt_record.
void start_prompt_record(line_editor& editor);

// The prompt is done: the line as it was left, drawn whole behind the label
// (with the line break that left it, if one did), is kept behind it.
void end_prompt_record(std::string_view line_drawing);

// Bytes of the program's texts (not the prompt's echo) written to the
// terminal, in its encoding: what they put on its row since their last line
// break is the prompt's label, when the prompt reads.
void note_text_on_terminal_row(std::string_view terminal_bytes);
std::string_view text_on_terminal_row();

// The prompt's echo ended the row: nothing stands on the new one.
void note_terminal_line_break();
