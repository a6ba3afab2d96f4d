// Deciding from a program's terminal output alone when a screen is complete,
// and which form of arrow key the program expects. Plain functions over bytes.
#pragma once

#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>

// The main menu's eight items, as every program of the benchmark shows them.
inline constexpr const char* menu_items[] = {
    "PING", "TRACERT", "IPCONFIG", "NETSTAT", "NSLOOKUP", "各コマンドのヘルプ", "このソフトについて", "終了",
};
inline constexpr int menu_item_count = static_cast<int>(std::size(menu_items));
inline constexpr const char* menu_title = "ネトミル（ネットワーク）Ver2.00";

// netomiru's menu with item `marked` marked is complete once, in the output
// since the key (or the start), the marked item's line has come and, after
// it, the last item's line and the closing rule: the last bytes of a redraw.
bool netomiru_menu_complete(std::string_view output, int marked);

// A screen learned from an earlier run, compared with what has come so far.
enum class learned_match { waiting, complete, diverged };
learned_match match_learned(std::string_view output, std::string_view learned);

// Whether the output leaves application cursor keys on (DECSET 1, `ESC [ ? 1 h`,
// also within a parameter list such as `ESC [ ? 1 ; 1049 h`); off after DECRST 1.
bool application_cursor_keys(std::string_view output);

// The arrow key bytes a terminal sends in that mode: SS3 `ESC O B` or CSI `ESC [ B`.
std::string arrow_key(char direction_letter, bool application_mode);
