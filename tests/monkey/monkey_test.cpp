// A long random session on the built program: on a real terminal, with the
// recording interpreter as COMSPEC, a seeded random mix of keys (arrows,
// Enter, q/Q, function keys with modifiers, letters, control and Japanese
// bytes, escape sequences no table knows) and address lines (valid, too long,
// with shell and option characters, two words, empty), typed with the line
// editing keys (Backspace, Ctrl+U, Left, Home, End, Up, keys that do
// nothing) in ways whose delivered line is known. After every key or
// line the program must show its next screen; at the end it must leave
// through its menus with status 0 and the terminal as it was found. Its
// memory must stay flat, and the command lines it ran must be exactly those
// that the entries chosen and the addresses typed call for, each one of the
// allowed forms.
//
//   NETOMIRU_MONKEY_SEED    the seed (default below); printed on failure
//   NETOMIRU_MONKEY_EVENTS  how many keys and lines to type (default below)
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "monkey_screens.h"
#include "pty_session.h"
#include "test_environment.h"

namespace {

constexpr std::uint64_t default_seed = 20261222;
constexpr long default_events = 2000;

std::uint64_t environment_number(const char* name, std::uint64_t fallback) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? std::strtoull(value, nullptr, 10) : fallback;
}

using random_engine = std::mt19937_64;

std::size_t below(random_engine& random, std::size_t count) {
    return std::uniform_int_distribution<std::size_t>(0, count - 1)(random);
}

template <typename Item, std::size_t size>
const Item& one_of(random_engine& random, const Item (&items)[size]) {
    return items[below(random, size)];
}

// One key as typed: its bytes, and how many keys the menus take from them.
struct typed_key {
    std::string bytes;
    int presses = 1;
};

constexpr const char* enter_keys[] = {"\r", "\x1bOM", "\n"};  // Enter, keypad Enter (alacritty: LF)
constexpr const char* quit_keys[] = {"q", "Q"};
constexpr const char* marker_keys[] = {"\x1b[A", "\x1b[B", "\x1bOA",  "\x1bOB",
                                       "\x1b[a", "\x1b[b", "\x1b[2A", "\x1b[>1;2B"};  // with Shift
// Keys no menu acts on, in the forms terminals send them.
constexpr const char* function_keys[] = {
    "\x1b[C",    "\x1b[D",     "\x1bOC",    "\x1bOD",    "\x1b[H",    "\x1b[F",    "\x1bOH",    "\x1bOF",
    "\x1b[1~",   "\x1b[4~",    "\x1b[7~",   "\x1b[8~",   "\x1b[2~",   "\x1b[3~",   "\x1b[5~",   "\x1b[6~",
    "\x1bOP",    "\x1bOQ",     "\x1bOR",    "\x1bOS",    "\x1b[11~",  "\x1b[14~",  "\x1b[[A",   "\x1b[[E",
    "\x1b[15~",  "\x1b[24~",   "\x1b[1;5A", "\x1b[1;2Q", "\x1b[1;3B", "\x1b[5;5~", "\x1b[24;7~", "\x1b[Z",
    "\x1b[2$",   "\x1b[3^",    "\x1b[5@",   "\x1bO5Q",   "\x1bOq",    "\x1bOX",    "\x1b[99~",  "\x1b[1;2;3A",
    // Alt before a whole sequence (rxvt), Alt+q and Ctrl+Enter reported with modifiers, Alt+Enter, Alt+Backspace.
    "\x1b\x1b[A", "\x1b\x1bOB",  "\x1b[113;3u", "\x1b[27;5;113~", "\x1b[13;5u", "\x1b\r", "\x1b\x7f",
};
// Japanese characters and stray high bytes, and how many keys each is on a
// UTF-8 terminal: a whole character is one key, a byte that starts none one.
struct japanese_input {
    const char* bytes;
    int presses;
};
constexpr japanese_input japanese_characters[] = {{"あ", 1},         {"ア", 1},         {"日本", 2}, {"　", 1},
                                                  {"\x82\xa0", 2}, {"\x83\x41", 2}, {"\xff", 1}, {"\x80", 1}};

typed_key random_key(random_engine& random) {
    const std::size_t kind = below(random, 100);
    if (kind < 34) return {one_of(random, marker_keys)};
    if (kind < 52) return {one_of(random, enter_keys)};
    if (kind < 60) return {one_of(random, quit_keys)};
    if (kind < 72) return {one_of(random, function_keys)};
    if (kind < 82) {
        char c = static_cast<char>(' ' + below(random, 95));
        if (c == 'q' || c == 'Q') c = 'z';
        return {std::string(1, c)};
    }
    if (kind < 88) {
        const japanese_input& character = one_of(random, japanese_characters);
        return {character.bytes, character.presses};
    }
    if (kind < 93) {
        // Control bytes are keys too, NUL and DEL included; ESC and Enter (CR, LF) are elsewhere.
        char c = static_cast<char>(below(random, 32));
        if (c == '\x1b' || c == '\r' || c == '\n') c = '\x7f';
        return {std::string(1, c)};
    }
    if (kind < 96) {
        // Alt with a character, sent as ESC and the character ("[" and "O" start sequences).
        char c = static_cast<char>('!' + below(random, 94));
        if (c == '[' || c == 'O') c = 'a';
        return {std::string("\x1b") + c};
    }
    if (kind < 98) {
        // A sequence no table knows, read whole to its final byte.
        std::string sequence = "\x1b[";
        const char parameters[] = "0123456789;?>";
        for (std::size_t n = below(random, 8); n > 0; --n) sequence += parameters[below(random, sizeof parameters - 1)];
        if (sequence == "\x1b[") sequence += '9';  // a "[" right after "ESC [" would be the Linux console's F-keys
        return {sequence + static_cast<char>('a' + below(random, 26))};
    }
    return {"\x1b"};  // Esc alone: a key once nothing follows it for a while
}

std::string random_characters(random_engine& random, std::size_t length, std::string_view allowed) {
    std::string text;
    for (std::size_t i = 0; i < length; ++i) text += allowed[below(random, allowed.size())];
    return text;
}

constexpr std::string_view address_characters =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.-_:";
constexpr const char* known_addresses[] = {"127.0.0.1", "::1", "localhost", "q", "192.0.2.1", "fe80::1", "a_b-c"};
constexpr std::string_view other_characters = ";&|`$()<>'\"\\*?!{}[]~#%=,+@^/";

std::string random_address(random_engine& random, std::size_t length) {
    std::string address = random_characters(random, length, address_characters);
    if (!address.empty() && address.front() == '-') address.front() = 'a';
    return address;
}

// A line for the address prompt, Enter not included: the bytes it is to
// deliver (typing it may take other keys, see typed_with_editing).
std::string random_address_line(random_engine& random) {
    const std::size_t kind = below(random, 100);
    if (kind < 15) return one_of(random, known_addresses);
    if (kind < 30) return random_address(random, 1 + below(random, 30));
    if (kind < 40) return random_address(random, 113 + below(random, 12));  // around the longest accepted
    if (kind < 45) return random_address(random, 125 + below(random, 300));
    if (kind < 53) return "-" + random_address(random, below(random, 10));
    if (kind < 70) {
        std::string address = random_address(random, 1 + below(random, 20));
        for (std::size_t n = 1 + below(random, 3); n > 0; --n)
            address.insert(below(random, address.size() + 1), random_characters(random, 1, other_characters));
        return address;
    }
    if (kind < 80) {
        constexpr const char* second_words[] = {"-t", "; rm -rf /", "&& id", "| cat", "$(id)", "-n 1", "x"};
        return random_address(random, 1 + below(random, 15)) + (below(random, 2) == 0 ? " " : "\t ") +
               one_of(random, second_words);
    }
    if (kind < 87) {
        constexpr const char* blanks[] = {"", " ", "   ", "\t", " \t "};
        return one_of(random, blanks);
    }
    if (kind < 92) return "  " + random_address(random, 1 + below(random, 15));
    return random_address(random, 1 + below(random, 6)) + one_of(random, japanese_characters).bytes +
           random_address(random, below(random, 6));
}

// The first white-space separated word of a line, "" when it has none: a Tab
// stays in the line as the white space it is.
std::string first_word(std::string_view line) {
    const std::size_t start = line.find_first_not_of(" \t");
    if (start == std::string_view::npos) return "";
    return std::string(line.substr(start, line.find_first_of(" \t", start) - start));
}

long resident_kilobytes(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("VmRSS:")) return std::strtol(line.c_str() + 6, nullptr, 10);
    }
    return -1;
}

struct monkey_run {
    random_engine random;
    pty_session session;
    screen_reader reader;
    std::vector<std::string> expected_commands;  // every command line but "cls", in order
    std::vector<std::string> recent_inputs;      // for the failure message
    std::vector<long> memory_samples;            // resident size, kB, at even intervals
    long address_lines = 0;
    long edited_lines = 0;
    std::string last_line;  // the last non-empty line delivered: what Up brings back
};

// Printable ASCII only: one byte is one character.
bool is_plain(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c < 0x7f; });
}

// Keys that change nothing in a line: function keys, Ctrl+arrows, Insert,
// Page Up/Down, unknown sequences, and control keys the editing does not use.
constexpr const char* idle_editing_keys[] = {"OP", "[15~", "[1;5D", "[1;5C", "[2~", "[5~",
                                             "[6~", "[99;9z", "[Z", "", "", "", "",
                                             "", "", "", "x"};
constexpr const char* backspace_keys[] = {"", ""};
const std::string left_key = "[D";
const std::string home_keys[] = {"[H", "OH", "[1~"};
const std::string end_keys[] = {"[F", "OF", "[4~"};
const std::string up_keys[] = {"[A", "OA"};

std::string junk(random_engine& random) {
    std::string text = random_characters(random, 1 + below(random, 6), address_characters);
    if (below(random, 3) == 0) text += one_of(random, japanese_characters).bytes;
    return text;
}

// The keys that type line at the prompt, editing on the way, so that the
// line delivered is line itself (or the last line, recalled by Up).
std::string typed_with_editing(monkey_run& run, std::string& line) {
    random_engine& random = run.random;
    const std::size_t kind = below(random, 100);
    if (kind < 40) return line;  // typed straight
    ++run.edited_lines;
    if (kind < 50) {
        // Typing errors, each mended with one Backspace.
        std::string extra = random_characters(random, 1 + below(random, 5), address_characters);
        std::string keys = line + extra;
        for (std::size_t i = 0; i < extra.size(); ++i) keys += one_of(random, backspace_keys);
        return keys;
    }
    if (kind < 58) return junk(random) + "" + line;  // Ctrl+U clears what came first
    if (kind < 66) {
        std::string keys;
        for (std::size_t n = 1 + below(random, 3); n > 0; --n) keys += one_of(random, idle_editing_keys);
        return keys + line + one_of(random, idle_editing_keys);
    }
    if (kind < 74 && !run.last_line.empty()) {
        // The line of an earlier prompt, brought back.
        line = run.last_line;
        return junk(random) + "" + one_of(random, up_keys);
    }
    if (kind < 87 && line.size() >= 2 && is_plain(line)) {
        // A character left out, put in after moving back over the rest.
        const std::size_t missing = below(random, line.size());
        std::string keys = line.substr(0, missing) + line.substr(missing + 1);
        for (std::size_t i = missing + 1; i < line.size(); ++i) keys += left_key;
        keys += line[missing];
        if (below(random, 2) == 0) keys += one_of(random, end_keys);
        return keys;
    }
    if (line.size() >= 2 && is_plain(line)) {
        // The end typed first, the start put in front of it.
        const std::size_t split = 1 + below(random, line.size() - 1);
        return line.substr(split) + one_of(random, home_keys) + line.substr(0, split) + one_of(random, end_keys);
    }
    return line;
}

std::string printable(std::string_view bytes) {
    std::string text;
    for (char byte : bytes) {
        const auto c = static_cast<unsigned char>(byte);
        if (c >= 0x20 && c != 0x7f) text += byte;
        else text += "\\x" + std::string(1, "0123456789abcdef"[c >> 4]) + "0123456789abcdef"[c & 15];
    }
    return text;
}

std::string recent_inputs_text(const monkey_run& run) {
    std::string text = "last inputs:";
    for (const std::string& input : run.recent_inputs) text += " [" + printable(input) + "]";
    return text;
}

void note_input(monkey_run& run, const std::string& bytes) {
    run.recent_inputs.push_back(bytes);
    if (run.recent_inputs.size() > 12) run.recent_inputs.erase(run.recent_inputs.begin());
}

std::string_view last_output(const pty_session& session) {
    const std::string_view output = session.output;
    return output.substr(output.size() - std::min<std::size_t>(output.size(), 600));
}

// Waits for the next screen; fails the test (the caller checks HasFatalFailure) when none comes.
void expect_next_screen(monkey_run& run, screen& next) {
    ASSERT_TRUE(wait_for_screen(run.session, run.reader, next))
        << (run.session.exited ? "the program ended, wait status " + std::to_string(run.session.wait_status)
                               : std::string("no screen came: the program hangs"))
        << "\n" << recent_inputs_text(run) << "\nlast output:\n" << printable(last_output(run.session));
}

// Whether the program reads the key as part of the one typed before it, as
// the monkey types it at once: the LF of a CR LF, and after a lone Esc the
// rest of a sequence whose first bytes a slow link held back. A person is
// slower than both windows.
bool read_with_the_key_before(const monkey_run& run, std::string_view key) {
    if (run.recent_inputs.empty()) return false;
    const std::string& before = run.recent_inputs.back();
    return (before.ends_with('\r') && key.starts_with('\n')) || (before == "\x1b" && key.starts_with('\x1b'));
}

// Types one key at the current screen. A key that would end the program at
// the main menu is typed only by the ending phase.
void type_key(monkey_run& run, screen& current) {
    typed_key key;
    do {
        key = random_key(run.random);
    } while ((current.kind == screen_kind::menu && key_ends_program(current, key.bytes)) ||
             read_with_the_key_before(run, key.bytes));
    // Where Enter opens an address prompt it comes more often, so that many lines get typed.
    if (current.kind == screen_kind::menu && opens_address_prompt(current.marked_item) && below(run.random, 3) == 0) {
        key = {"\r"};
    }
    if (current.kind == screen_kind::menu) {
        if (is_enter(key.bytes)) {
            if (const char* command = fixed_command_of(current.marked_item)) run.expected_commands.push_back(command);
        }
    }
    note_input(run, key.bytes);
    send_bytes(run.session, key.bytes);
    for (int press = 0; press < key.presses; ++press) {
        expect_next_screen(run, current);
        if (testing::Test::HasFatalFailure()) return;
    }
}

// Types address lines at the prompt until one holds a word, which ends the prompt.
void type_address_lines(monkey_run& run, screen& current) {
    for (;;) {
        std::string line = random_address_line(run.random);
        // Echoed after an empty line's echo, "IP:" would start a line and read as the label.
        if (line.starts_with("IP:")) line.insert(0, " ");
        const std::string keys = typed_with_editing(run, line) + "\r";
        if (!line.empty()) run.last_line = line;
        note_input(run, keys);
        send_bytes(run.session, keys);
        ++run.address_lines;
        const std::string address = first_word(line);
        if (address.empty()) continue;  // the prompt goes on waiting, as it was
        if (address_accepted(current.address_template, address)) {
            run.expected_commands.push_back(command_line_of(current.address_template, address));
        }
        expect_next_screen(run, current);
        return;
    }
}

// Leaves through the menus: any key ends a pause, the protocol choice runs
// its command, an unusable address ends a prompt, "q" leaves each menu.
void leave_program(monkey_run& run, screen& current) {
    for (int step = 0; step < 50 && !run.session.exited; ++step) {
        std::string bytes = "q";
        if (current.kind == screen_kind::pause) bytes = " ";
        if (current.kind == screen_kind::prompt) bytes = "!\r";
        if (current.kind == screen_kind::menu && current.title == protocol_choice_title) {
            bytes = "\r";
            if (const char* command = fixed_command_of(current.marked_item)) run.expected_commands.push_back(command);
        }
        const bool last = current.kind == screen_kind::menu && current.title == main_menu_title;
        note_input(run, bytes);
        send_bytes(run.session, bytes);
        if (last) break;
        expect_next_screen(run, current);
        if (testing::Test::HasFatalFailure()) return;
    }
    ASSERT_TRUE(wait_for_exit(run.session)) << recent_inputs_text(run);
}

TEST(Monkey, ARandomSessionRunsOnlyTheAllowedCommandLinesAndEndsCleanly) {
    const std::uint64_t seed = environment_number("NETOMIRU_MONKEY_SEED", default_seed);
    const long events = static_cast<long>(environment_number("NETOMIRU_MONKEY_EVENTS", default_events));
    SCOPED_TRACE("seed " + std::to_string(seed) + " (NETOMIRU_MONKEY_SEED), " + std::to_string(events) + " events");
    std::printf("monkey: seed %llu, %ld events\n", static_cast<unsigned long long>(seed), events);

    const std::string record = fresh_file_path("commands");
    pty_options options;
    options.arguments = {NETOMIRU_PROGRAM};
    options.environment = test_environment();
    options.environment.push_back(std::string("COMSPEC=") + NETOMIRU_RECORDING_INTERPRETER);
    options.environment.push_back("NETOMIRU_TEST_RECORD=" + record);

    monkey_run run{random_engine(seed), {}, {}, {}, {}, {}, 0, 0, {}};
    ASSERT_TRUE(start_pty_session(run.session, options));
    screen current;
    expect_next_screen(run, current);
    ASSERT_FALSE(HasFatalFailure());
    const long sample_every = std::max(1L, events / 20);
    for (long event = 0; event < events; ++event) {
        if (current.kind == screen_kind::prompt) type_address_lines(run, current);
        else type_key(run, current);
        ASSERT_FALSE(HasFatalFailure());
        if (event % sample_every == 0) run.memory_samples.push_back(resident_kilobytes(run.session.pid));
    }
    leave_program(run, current);
    ASSERT_FALSE(HasFatalFailure());

    ASSERT_TRUE(WIFEXITED(run.session.wait_status)) << "wait status " << run.session.wait_status;
    EXPECT_EQ(WEXITSTATUS(run.session.wait_status), 0);
    EXPECT_EQ(modes_difference(run.session.modes_at_start, current_modes(run.session)), "");

    std::vector<std::string> ran;
    for (const std::string& line : file_lines(record)) {
        EXPECT_TRUE(is_allowed_command_line(line)) << "ran \"" << line << "\"";
        if (line != "cls") ran.push_back(line);
    }
    EXPECT_EQ(ran, run.expected_commands) << [&] {
        std::size_t i = 0;
        while (i < ran.size() && i < run.expected_commands.size() && ran[i] == run.expected_commands[i]) ++i;
        return "first difference at " + std::to_string(i) + ": ran \"" + (i < ran.size() ? ran[i] : "") +
               "\", expected \"" + (i < run.expected_commands.size() ? run.expected_commands[i] : "") + "\"";
    }();
    std::printf("monkey: %ld address lines typed (%ld with editing keys), %zu command lines run besides cls\n",
                run.address_lines, run.edited_lines, ran.size());

    expect_flat_memory(run.memory_samples);
}

}  // namespace
