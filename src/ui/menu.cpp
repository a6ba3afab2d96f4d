#include <string>
#include <string_view>

#include "console/console.h"
#include "ui/screen.h"

namespace {

constexpr std::string_view menu_rule_line = "--------------------------------------\n";  // 38 hyphens

}  // namespace

// The menu is put together first and written with one call: the terminal
// gets the whole screen at once, not twelve separate lines.
void show_menu(int item_count, int tail_count, int selection, const menu_entry* menu, const char* title) {
    clear_screen();
    std::string screen;
    screen.reserve(1024);  // a menu's size; growing step by step would copy it again and again
    screen += menu_rule_line;
    screen += title;
    screen += '\n';
    screen += menu_rule_line;
    for (int i = 0; i < item_count; ++i) {
        if (i == item_count - tail_count) screen += menu_rule_line;
        screen += i == selection ? "(*)" : "( )";
        screen += menu[i].text;
        screen += '\n';
    }
    screen += menu_rule_line;
    write_text(screen.c_str());
}

void take_rest_of_character(int first_code) {
    for (int rest = key_character_length(first_code) - 1; rest > 0; --rest) {
        // No byte of a character is 0: a two-code key here cut the character
        // short, and is taken whole too (PgDn's second code is 81, "Q").
        if (read_key() == key_extended) {
            read_key();
            return;
        }
    }
}

int menu_key(int first_code, int item_count, int& selection) {
    if (first_code != key_extended && first_code != key_extended_alt) {
        take_rest_of_character(first_code);
        return first_code;
    }
    switch (read_key()) {
    case key_up:
        if (selection > 0) --selection;
        return 0;
    case key_down:
        if (selection < item_count - 1) ++selection;
        return 0;
    default:
        return -1;
    }
}

int chosen_entry(const char* title, std::span<const menu_entry> entries, int tail_count, int& selection) {
    const int item_count = static_cast<int>(entries.size());
    for (;;) {
        show_menu(item_count, tail_count, selection, entries.data(), title);
        const int key = menu_key(read_key(), item_count, selection);
        if (key == key_enter) return selection == item_count - 1 ? -1 : selection;
        if (key == key_q || key == key_shift_q) return -1;
    }
}

void run_menu(const char* title, std::span<const menu_entry> entries, int tail_count) {
    int selection = 0;
    for (;;) {
        const int chosen = chosen_entry(title, entries, tail_count, selection);
        if (chosen < 0) return;
        entries[static_cast<std::size_t>(chosen)].action();
    }
}
