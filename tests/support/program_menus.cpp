/*
 * Finds the program's menus, pages and command lines by running main_menu on scripted keys and
 * reading the screens it draws. Every entry is reached by a fresh run from the main menu, with the
 * whole key path replayed. walk_program_menus goes through the main menu's entries, and walk_menu
 * follows each menu found there and the menus below it. What commands_run gives belongs to the
 * latest run, so it is read before the next one starts.
 */
#include "support/program_menus.h"

#include <algorithm>
#include <sstream>

#include "app/app.h"
#include "support/scripted_console.h"

namespace {

// Typed at address prompts and later searched for in the command lines, to be swapped for the
// placeholder.
constexpr std::string_view typed_address = "192.0.2.1";

// The screens the main menu draws on these keys, until the keys run out
// (the program then waits at a menu, a prompt or a pause).
std::vector<std::string> screens_after(const std::vector<int>& key_codes) {
    start_script(key_codes, std::string(typed_address) + "\n");
    try {
        main_menu();
    } catch (const script_ran_out&) {
    }
    return screens();
}

// Entry 2 adds Down, Down, Enter. This counts on a menu opening with its marker on the first
// entry.
std::vector<int> with_entry(std::vector<int> key_codes, std::size_t entry) {
    const std::vector<int> chosen = keys({repeated(press_down, static_cast<int>(entry)), press_enter});
    key_codes.insert(key_codes.end(), chosen.begin(), chosen.end());
    return key_codes;
}

void add_command_lines(std::vector<std::string>& lines, const std::string& placeholder) {
    for (std::string line : commands_run()) {
        if (const std::size_t at = line.find(typed_address); at != std::string::npos)
            line.replace(at, typed_address.size(), placeholder);
        // Keeps the order of first appearance and drops repeats.
        if (std::find(lines.begin(), lines.end(), line) == lines.end()) lines.push_back(line);
    }
}

// The command lines that the entries of the menu reached by these keys run,
// and those of a menu one of them opens (NETSTAT's TCP/UDP choice).
void walk_menu(const std::vector<int>& to_menu, program_menu& menu, const std::vector<std::string>& seen_titles,
               std::vector<std::string>& lines, const std::string& placeholder) {
    for (std::size_t entry = 0; entry < menu.entries.size(); ++entry) {
        const std::vector<int> chosen = with_entry(to_menu, entry);
        const std::vector<std::string> drawn = screens_after(chosen);
        // Tells a run's closing screen from a page, as neither has menu entries.
        const bool ran_command = !commands_run().empty();
        add_command_lines(lines, placeholder);
        if (drawn.empty()) continue;
        program_menu opened = menu_of_screen(drawn.back());
        if (opened.entries.empty() && !ran_command) menu.pages.push_back(drawn.back());
        // An entry that leads back to this menu or one above it shows a known title; following it
        // would recurse without end.
        const bool new_menu = !opened.entries.empty() && opened.title != menu.title &&
                              std::find(seen_titles.begin(), seen_titles.end(), opened.title) == seen_titles.end();
        if (new_menu) {
            std::vector<std::string> titles = seen_titles;
            titles.push_back(menu.title);
            // The nested walk adds to the same lines; opened itself is not kept.
            walk_menu(chosen, opened, titles, lines, placeholder);
        }
    }
}

}  // namespace

program_menu menu_of_screen(const std::string& screen) {
    program_menu menu;
    std::istringstream lines(screen);
    int line_number = 0;
    for (std::string line; std::getline(lines, line); ++line_number) {
        // A page gets its second row as title too, so callers test for entries to recognise a
        // menu.
        if (line_number == 1) menu.title = line;  // between the first two rules
        if (line.starts_with("(*)") || line.starts_with("( )")) menu.entries.push_back(line.substr(3));
    }
    return menu;
}

program_menus walk_program_menus(const std::string& address_placeholder) {
    program_menus found;
    const std::vector<std::string> first = screens_after({});
    if (first.empty()) return found;
    found.main = menu_of_screen(first.back());
    for (std::size_t entry = 0; entry < found.main.entries.size(); ++entry) {
        const std::vector<int> to_menu = with_entry({}, entry);
        const std::vector<std::string> drawn = screens_after(to_menu);
        if (drawn.empty()) continue;
        program_menu menu = menu_of_screen(drawn.back());
        // An entry that ends the program leaves the main menu as the last screen drawn.
        if (menu.entries.empty() || menu.title == found.main.title) continue;  // a page, or the end
        std::vector<std::string> lines;
        walk_menu(to_menu, menu, {found.main.title}, lines, address_placeholder);
        // A menu whose entries ran no command is taken as the help menu. walk_menu has filled its
        // pages by now, so the copy must come after the walk.
        if (lines.empty()) {
            found.help = menu;
            continue;
        }
        found.command_menus.push_back(menu);
        for (const std::string& line : lines) {
            // Two menus may run the same command line; it is listed once, where it was first
            // found.
            if (std::find(found.command_lines.begin(), found.command_lines.end(), line) == found.command_lines.end())
                found.command_lines.push_back(line);
        }
    }
    return found;
}
