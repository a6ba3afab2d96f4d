// What the program has shown on the terminal since the screen was last
// cleared, so that the screen comes back as it was after a stop and `fg`,
// and, when the program drew it whole, after a change of the window's size:
// the menu, or the prompt with the line typed so far.
#pragma once

#include <string>
#include <string_view>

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
// Otherwise false; false too while the prompt edits its line, which shows
// its screen again itself.
bool take_screen_to_show_again(std::string& bytes);

// What the record holds, without the clear, when it holds the whole screen
// since a clear; otherwise false, and bytes is left empty.
bool screen_since_clear(std::string& bytes);

// The prompt edits its line behind what the record holds now (the label):
// its echo is not kept, since it shows the line only on the width it was
// made for. After a stop or a change of the window's size the prompt shows
// the screen again itself, the line drawn anew behind screen_up_to_prompt.
void start_prompt_record();

// The clear and the record up to the prompt's label, to be written with the
// line drawn behind it; false when the record does not hold the whole screen.
bool screen_up_to_prompt(std::string& terminal_bytes);

// The prompt is done: the line as it was left, drawn whole behind the label
// (with the line break that left it, if one did), is kept behind it.
void end_prompt_record(std::string_view line_drawing);
