// What the monkey test knows of the program: how to tell from the terminal's
// output which screen waits now, which command line each entry and address
// calls for, and which command lines may ever reach the interpreter.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "pty_session.h"

inline constexpr std::string_view main_menu_title = "ネトミル（ネットワーク）Ver2.00";
inline constexpr std::string_view protocol_choice_title = "TCPかUDPの選択";

enum class screen_kind { menu, pause, prompt };

// The screen the program waits at: a menu (its title and marked item), the
// key pause, or an address prompt (with the template of the entry that opened it).
struct screen {
    screen_kind kind = screen_kind::menu;
    std::string title;
    std::string marked_item;
    std::string address_template;
};

// How far the output has been read, screen by screen.
struct screen_reader {
    std::size_t read_up_to = 0;
    std::string last_marked_item;  // of the last menu: it names the entry a prompt belongs to
};

// Waits until the next screen after the one read last is wholly on the
// terminal. Returns false at the deadline or when the program has ended.
bool wait_for_screen(pty_session& session, screen_reader& reader, screen& next);

bool is_enter(std::string_view key);

// True for the keys that would end the program at this menu: "q", "Q", and
// Enter on "終了".
bool key_ends_program(const screen& menu, std::string_view key);

// The command line that Enter on this item runs at once, or nullptr.
const char* fixed_command_of(std::string_view item);

// True when Enter on this item opens an address prompt.
bool opens_address_prompt(std::string_view item);

// The address rule, written out again: ASCII letters, digits, ".", "-", "_",
// ":", not beginning with "-", the command line at most 127 characters.
bool address_accepted(std::string_view command_template, std::string_view address);
std::string command_line_of(std::string_view command_template, std::string_view address);

// "cls", one of the fixed command lines, or an address template with an accepted address.
bool is_allowed_command_line(std::string_view line);

// Judges the program's memory: under the sanitizers, their leak check at
// the program's end, which must be on; otherwise the resident size, sampled
// at even intervals, which must not grow after the first quarter of the run.
void expect_flat_memory(const std::vector<long>& kilobyte_samples);
