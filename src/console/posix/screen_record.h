// What the program has shown on the terminal since the screen was last
// cleared, so that after a stop and `fg` the screen comes back as it was:
// the menu, or the prompt with the line typed so far.
#pragma once

#include <string>
#include <string_view>

// A new record starts after every command: after "cls" it holds the whole
// screen; after another command only what the program writes below the
// command's own output. A stop during a command is not shown again: the
// command's output is on the screen.
void start_screen_record(bool after_clear);

// Bytes the program wrote to fd, in the terminal's encoding with LF line
// breaks; kept when fd is the terminal.
void note_shown(int fd, std::string_view terminal_bytes);

// After a SIGCONT, once: true, with the clear (if the record started with
// one) and the record in bytes, LF line breaks. Otherwise false.
bool take_screen_to_show_again(std::string& bytes);
