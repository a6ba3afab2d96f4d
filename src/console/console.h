// The console operations: everything the program needs from the terminal and
// from the command interpreter. This header is the whole contract between the
// program and the machine; one implementation exists per platform
// (console/posix, console/windows), and the tests link a scripted one.
//
// Texts are UTF-8 in the program; the implementation writes them in the
// console's encoding. A line break in a text is a single LF.
#pragma once

#include <string>

// Prepares the console for the program: keys without echo and without
// waiting for Enter, output in the console's encoding. Returns false, after
// one line on standard error, when no console keyboard can be read at all,
// or when the program was started by a command that a running copy of it
// runs on the same console (on POSIX: the mark that copy put in its
// commands' environment).
bool console_start();

// Puts the console back exactly as console_start found it. Safe to call twice.
void console_stop();

// Text output to standard output. When it is a console, every write is on
// the screen before the call returns.
void write_text(const char* text);
void write_line(const char* text);  // the text, then a line break
void write_format(const char* format, const char* text);  // "%s" replaced by text

// One line on standard error, in the console's encoding; also before
// console_start, for a start that goes no further.
void write_error_line(const char* text);

// Waits for one key press on the console keyboard, never echoing it.
// A key with a character gives its byte as a signed value (Enter 13, "q" 113,
// bytes 0x80 and above -128..-1); a key without one gives 0, and the next call
// gives its PC extended code at once (up 72, down 80, ...). Ctrl+C is 3.
int read_key();

// How many bytes the character has whose first byte read_key just gave as
// first_code, in the encoding the console's keyboard types: 1 for ASCII and
// for every byte that starts no longer character; for the first byte of a
// multibyte character (Shift_JIS, EUC-JP, UTF-8, ...) its length, the next
// calls of read_key giving the other bytes.
int key_character_length(int first_code);

// Reads the next white-space separated token of standard input into address.
// Leading white space and empty lines are skipped. Returns false, leaving
// address unchanged, at end of input; after a byte 0x1A (Ctrl+Z) or the end
// of input, every later call returns false at once.
bool read_token(std::string& address);

// Runs one command line through the command interpreter and waits for it to
// end. Pending output is written first and what remains of the line that
// read_token last read is thrown away. Returns the interpreter's exit
// status, or -1 when no interpreter could be started (none found, or it is
// the program itself, which would start itself again for every clear).
int run_command(const char* command_line);

// Clears the screen: run_command("cls"). Where the interpreter is the
// system's own and the screen a console or terminal, the program clears it
// without starting a process.
void clear_screen();
