// The programs the benchmark runs side by side, and how each one is driven.
#pragma once

#include <string>
#include <vector>

// How the benchmark tells that a screen is complete.
enum class completion {
    netomiru_menu,   // the marked item's line, then the last item and the closing rule
    learned_screen,  // the bytes the program wrote for the same step of an earlier run
    echo,            // the typed bytes have come back
    first_screen,    // netomiru's first screen, as netomiru_menu; the start only, no keys
};

struct contender {
    std::string name;
    std::vector<std::string> arguments;  // the program first: a path, or a name found on PATH
    completion rule;
    std::string quit_keys;  // typed to end it; none: hang up
};

// netomiru at program_path, dialog, whiptail, the start floor at
// start_floor_path and the raw-echo floor.
std::vector<contender> all_contenders(const std::string& program_path, const std::string& start_floor_path);

// The environment every contender gets: an 80x25 xterm, a UTF-8 locale, no COMSPEC.
std::vector<std::string> contender_environment();

// The path of a program name along PATH ("" when it is not there); a name
// with a slash is taken as it is.
std::string program_path_of(const std::string& name);
