// The terminal's two screens: the program's menus, pages and prompts in the
// alternate screen, where the terminal has one, so that nothing they draw
// reaches the scrollback; each command in the normal screen, so that the
// scrollback keeps every run. Without an alternate screen everything is
// drawn in the normal screen, as before.
#pragma once

// At the start, once the terminal is open: two screens when standard output
// is the terminal and TERM names one with an alternate screen.
void choose_screens();

// Before a clear: the alternate screen, if the program is not on it yet.
void use_program_screen();

// Before a command other than "cls": the normal screen, cleared by
// scrolling what it showed into the scrollback, and on it what the program
// drew since its last clear (the prompt and the typed address, or the menu
// the command runs below), so that the run starts from the screen that led
// to it.
void use_normal_screen_for_run();

// At the end: the normal screen, with the program's last screen on it below
// what was there.
void leave_program_screen();
