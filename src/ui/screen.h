// The screen primitives every screen is made of: the menu screen and its
// marker keys, the menu loop, text pages, the key pause and the report line.
#pragma once

#include <span>

#include "console/pc_keyboard.h"

// Key codes as read_key gives them.
inline constexpr int key_enter = enter_character;
inline constexpr int key_q = 'q';
inline constexpr int key_shift_q = 'Q';
inline constexpr int key_extended = two_code_prefix;
inline constexpr int key_extended_alt = other_two_code_prefix;
inline constexpr int key_up = up_key.plain.extended;
inline constexpr int key_down = down_key.plain.extended;

// One entry of a menu: its text and what Enter on it does. A menu is a
// constant table of these beside the screen that runs it, so adding a command
// is adding a row. The last entry of every menu leaves it ("戻る" or "終了")
// and has no action (nullptr); run_menu performs every other entry's. A
// screen that turns the loop itself with chosen_entry may leave another entry
// without one and perform it where it is (NETSTAT's protocol entry).
struct menu_entry {
    const char* text;
    void (*action)();
};

// A page is a list of text pieces printed back to back, ended by nullptr.
using page = const char* const*;

// Draws one whole menu screen on a cleared screen: the texts of the first
// item_count entries of the table, the entry at selection marked.
void show_menu(int item_count, int tail_count, int selection, const menu_entry* menu, const char* title);

// Turns a key into marker movement. Returns 0 after up or down (moved or
// not), -1 after any other two-code key, otherwise the key code itself (the
// first byte of a multibyte character, whose other bytes it takes).
int menu_key(int first_code, int item_count, int& selection);

// Takes the other bytes of the multibyte character whose first byte read_key
// gave as first_code, as the second code of a two-code key is taken, so that
// none of them acts as a key of its own ("Ｒ" is 0x82 0x71 in Shift_JIS:
// 0x71 is "q").
void take_rest_of_character(int first_code);

// Clears the screen, prints the page and waits for a key.
void show_page(page text);

// Prints the closing rule and prompt and waits for one key, taken whole.
void wait_any_key();

// Prints the report rule and the line naming the command line as executed.
void report_run(const char* command_line);

// One turn of the menu loop: draws the menu and reads keys until Enter, "q" or
// "Q". Gives the index of the entry Enter was pressed on, or -1 when the menu
// is left (Enter on the last entry, "q", "Q"). The marker is the screen's own
// selection, kept as the keys leave it.
int chosen_entry(const char* title, std::span<const menu_entry> entries, int tail_count, int& selection);

// The menu loop: performs each chosen entry's action until the menu is left.
// The last tail_count entries are set apart by a rule. The marker starts on
// the first entry and is kept across actions.
void run_menu(const char* title, std::span<const menu_entry> entries, int tail_count);
