/*
 * Replaces the console functions with ones that work on a single script held in memory. A test
 * calls start_script first, runs the program, then looks at transcript, screens, commands_run and
 * keys_left. Keys and standard input are two separate queues, each with its own position, while
 * text, echoed input, clears and command marks all go to one transcript in the order they happen.
 */
#include "support/scripted_console.h"

#include <cstddef>
#include <string>

#include "console/console.h"
#include "console/text_format.h"
#include "console/token_reader.h"

namespace {

struct script {
    std::vector<int> keys;
    std::size_t next_key = 0;
    std::string input;
    std::size_t input_position = 0;
    character_encoding keyboard_encoding = character_encoding::single_byte;
    token_input tokens;
    std::string transcript;
    std::vector<std::string> commands;
};

script& current() {
    static script the_script;
    return the_script;
}

// The terminal echoes each line as it is typed.
bool read_scripted_line(std::string& line) {
    script& s = current();
    if (s.input_position >= s.input.size()) return false;
    std::size_t end = s.input.find('\n', s.input_position);
    // The line break stays part of the line, and a last line without one still counts: "a\nb"
    // gives "a\n", then "b", then false.
    end = end == std::string::npos ? s.input.size() : end + 1;
    line.assign(s.input, s.input_position, end - s.input_position);
    s.input_position = end;
    s.transcript += line;
    return true;
}

}  // namespace

key_press pressed(pc_key key) {
    // A key with a character is one code; any other is two, which read_key hands out in two calls.
    if (key.character != 0) return {key.character};
    return {two_code_prefix, key.extended};
}

std::vector<int> keys(std::initializer_list<key_press> presses) {
    std::vector<int> codes;
    for (const key_press& press : presses) codes.insert(codes.end(), press.begin(), press.end());
    return codes;
}

key_press repeated(const key_press& press, int times) {
    key_press codes;
    for (int i = 0; i < times; ++i) codes.insert(codes.end(), press.begin(), press.end());
    return codes;
}

void start_script(std::vector<int> key_codes, std::string standard_input, character_encoding keyboard_encoding) {
    // Starting from a fresh script also drops the old tokens, transcript and commands. The object
    // itself stays, so a reference taken from transcript() earlier now shows the new script.
    current() = script{};
    current().keys = std::move(key_codes);
    current().input = std::move(standard_input);
    current().keyboard_encoding = keyboard_encoding;
}

const std::string& transcript() { return current().transcript; }
const std::vector<std::string>& commands_run() { return current().commands; }
std::size_t keys_left() { return current().keys.size() - current().next_key; }

std::vector<std::string> screens() {
    std::vector<std::string> result;
    const std::string& text = current().transcript;
    const std::string mark = clear_mark;
    std::size_t start = 0;
    for (std::size_t at = 0; (at = text.find(mark, start)) != std::string::npos; start = at + mark.size()) {
        // Empty pieces are dropped until one with text has been kept; after that an empty screen
        // counts. "<clear>A<clear><clear>B" gives "A", "" and "B".
        if (at > start || !result.empty()) result.push_back(text.substr(start, at - start));
    }
    // What follows the last clear is kept even when empty, so the result has at least one screen.
    result.push_back(text.substr(start));
    return result;
}

bool console_start() { return true; }
void console_stop() {}

void write_text(const char* text) { current().transcript += text; }

void write_line(const char* text) {
    current().transcript += text;
    current().transcript += '\n';
}

void write_format(const char* format, const char* text) { current().transcript += fill_format(format, text); }

int read_key() {
    script& s = current();
    // Checked before the position moves on, so next_key can't pass the size and keys_left can't
    // wrap below zero.
    if (s.next_key >= s.keys.size()) throw script_ran_out{};
    return s.keys[s.next_key++];
}

int key_character_length(int first_code) {
    // Codes of 0x80 and above arrive negative; the cast gives the byte back, -29 becoming 0xE3,
    // from which the encoding tells the length.
    if (first_code >= 0) return 1;
    return character_length(current().keyboard_encoding, static_cast<unsigned char>(first_code));
}

bool read_token(std::string& address) {
    return next_token(current().tokens, read_scripted_line, address);
}

int run_command(const char* command_line) {
    script& s = current();
    // Done before the command is looked at, so a clear goes through it as well.
    drop_rest_of_line(s.tokens);
    std::string line = command_line;
    if (line == "cls") {
        s.transcript += clear_mark;
    } else {
        // Just commands other than the clear are recorded, though both kinds leave a mark in the
        // transcript.
        s.commands.push_back(line);
        s.transcript += "<run " + line + ">\n";
    }
    return 0;
}

void clear_screen() { run_command("cls"); }
