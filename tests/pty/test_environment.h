// What the terminal tests start programs with, and what they read back.
#pragma once

#include <termios.h>

#include <string>
#include <vector>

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

// The file's lines, without their line breaks; none when it does not exist.
std::vector<std::string> file_lines(const std::string& path);

// The modes the program keeps while it waits for a key or draws, made from
// the ones it found: no echo, no line editing, no signal keys, no flow
// control, CR left alone, one byte at a time; the driver adds no CR to a line
// break (the program writes CR LF itself).
termios key_mode_from(const termios& found);

// The modes while a command runs and while the address prompt reads: key
// mode with the signal keys as found, the suspend key off, and each LF
// written as CR LF by the driver.
termios tool_mode_from(const termios& found);

