// The program's own menus and pages as the user should see them, written out
// independently of the program's tables so that a changed character shows.
#pragma once

#include <string>
#include <vector>

std::string main_menu_screen(int marked);
std::string ping_menu_screen(int marked);
std::string tracert_menu_screen(int marked);
std::string nslookup_menu_screen(int marked);
std::string ipconfig_menu_screen(int marked);
std::string netstat_menu_screen(int marked);
std::string protocol_menu_screen(int marked);
std::string help_menu_screen(int marked);

// The about page's pieces.
extern const std::vector<std::string> about_pieces;

// The help pages' pieces, in the help menu's order.
extern const std::vector<std::string> ping_help_pieces;
extern const std::vector<std::string> tracert_help_pieces;
extern const std::vector<std::string> ipconfig_help_pieces;
extern const std::vector<std::string> netstat_help_pieces;
extern const std::vector<std::string> nslookup_help_pieces;
