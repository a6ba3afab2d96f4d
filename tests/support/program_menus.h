// The program's own menus, as it draws them: found by walking the main menu
// through the scripted console, every entry of every menu pressed once, an
// address typed where one is asked for. The documents are checked against
// what this finds, so a new entry or command line needs no list in the tests.
#pragma once

#include <string>
#include <vector>

struct program_menu {
    std::string title;
    std::vector<std::string> entries;
    std::vector<std::string> pages;  // the text of each page its entries show (help pages)
};

struct program_menus {
    program_menu main;
    // The menus behind the main menu's command entries (PING ... NSLOOKUP), in order.
    std::vector<program_menu> command_menus;
    // Every command line the menus run, in order of first use, the typed
    // address replaced by the given placeholder.
    std::vector<std::string> command_lines;
    // The help menu (the main menu's entry 各コマンドのヘルプ): the one menu that runs no command.
    program_menu help;
};

program_menus walk_program_menus(const std::string& address_placeholder);

// The entries of a menu screen: the text after each "(*)" or "( )" line start.
program_menu menu_of_screen(const std::string& screen);
