// What the terminal tests start programs with, and what they read back.
#pragma once

#include <termios.h>

#include <string>
#include <vector>

// What the program writes to switch the terminal's screens (TERM=xterm has
// two) and to clear one.
inline const std::string enter_alternate_screen = "\x1b[?1049h";
inline const std::string leave_alternate_screen = "\x1b[?1049l";
inline const std::string screen_clear = "\x1b[H\x1b[2J";

// A plain PATH, TERM=xterm, HOME (this run's home_directory()), the
// sanitizer settings of the test run itself, and LANG when one is given
// (none: the C locale).
std::vector<std::string> test_environment(const std::string& lang = "C.UTF-8");

// The directory of this test run: made on first use under TMPDIR (else
// /tmp), removed with everything in it when the run ends, passed or failed.
const std::string& run_directory();

// HOME for the programs the tests start: an empty directory of this run, so
// that nothing they write (Wine's font cache, for one) lands in the user's
// home, and a program that needs a writable home has one.
const std::string& home_directory();

// A path in the run's directory that does not exist yet.
std::string fresh_file_path(const std::string& name);

// Bracketed paste, on while the prompt edits its line and off before
// anything else is drawn or run.
inline const std::string paste_marks_on = "\x1b[?2004h";
inline const std::string paste_marks_off = "\x1b[?2004l";

// The file's lines, without their line breaks; none when it does not exist.
std::vector<std::string> file_lines(const std::string& path);

// The two modes the program keeps the terminal in, as the design names them.
// Key mode while a key is awaited and while it draws: no echo, no line
// editing, no signal keys, no flow control, keys uncooked, one byte at a
// time, no output flag that changes bytes (the program writes CR LF itself).
// Tool mode while a command runs and while the address prompt reads: the
// same but the signal keys as found, the suspend key off, and OPOST with
// ONLCR on so that a tool's LF reaches the screen as CR LF. Everything else
// as found.
enum class terminal_mode { key, tool };

// "" when the modes have every property of the mode, for a terminal found in
// `found`; else a line for each property that does not hold.
std::string mode_faults(terminal_mode mode, const termios& found, const termios& modes);

// The same for the local flags alone, as the recording interpreter writes
// them ("%#o" of c_lflag).
std::string local_mode_faults(terminal_mode mode, const termios& found, const std::string& recorded);

// Conditions for wait_for_modes: the terminal is in that mode.
inline auto in_mode(terminal_mode mode, const termios& found) {
    return [mode, found](const termios& modes) { return mode_faults(mode, found, modes).empty(); };
}
inline auto in_key_mode(const termios& found) { return in_mode(terminal_mode::key, found); }
inline auto in_tool_mode(const termios& found) { return in_mode(terminal_mode::tool, found); }
