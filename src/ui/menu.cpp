#include "console/console.h"
#include "ui/screen.h"

namespace {

constexpr const char* menu_rule = "--------------------------------------";

}  // namespace

void show_menu(int item_count, int tail_count, int selection, const char* const* items, const char* title) {
    clear_screen();
    write_line(menu_rule);
    write_format("%s\n", title);
    write_line(menu_rule);
    for (int i = 0; i < item_count; ++i) {
        if (i == item_count - tail_count) write_line(menu_rule);
        write_format(i == selection ? "(*)%s\n" : "( )%s\n", items[i]);
    }
    write_line(menu_rule);
}

int menu_key(int first_code, int item_count, int& selection) {
    if (first_code != key_extended && first_code != key_extended_alt) return first_code;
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

void run_menu(const menu_table& menu, const std::function<void(int entry)>& perform) {
    int selection = 0;
    for (;;) {
        show_menu(menu.item_count, menu.tail_count, selection, menu.items, menu.title);
        int key = menu_key(read_key(), menu.item_count, selection);
        if (key == key_enter) {
            if (selection == menu.item_count - 1) return;
            perform(selection);
        } else if (key == key_q || key == key_shift_q) {
            return;
        }
    }
}
