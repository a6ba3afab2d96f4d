// A console made of a script: keys and standard-input bytes go in, and a
// transcript comes out in which every clear is the mark "<clear>" and every
// command line run is "<run LINE>" on a line of its own. It takes the place of
// the platform console when the screens are tested.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "console/character_encoding.h"
#include "console/pc_keyboard.h"

inline constexpr const char* clear_mark = "<clear>";

// Key presses as read_key delivers them (two-code keys give both codes).
using key_press = std::vector<int>;
// The codes of one key of the PC keyboard table, as read_key gives them.
key_press pressed(pc_key key);
inline const key_press press_up = pressed(up_key.plain);
inline const key_press press_down = pressed(down_key.plain);
inline const key_press press_left = pressed(left_key.plain);
inline const key_press press_right = pressed(right_key.plain);
inline const key_press press_home = pressed(home_key.plain);
inline const key_press press_end = pressed(end_key.plain);
inline const key_press press_f1 = pressed(function_keys[0].plain);
inline const key_press press_f12 = pressed(function_keys[11].plain);
inline const key_press press_enter = pressed(enter_key.plain);
inline const key_press press_q = pressed(character_key('q'));
inline const key_press press_shift_q = pressed(character_key('Q'));

std::vector<int> keys(std::initializer_list<key_press> presses);
// One key pressed several times in a row, as one entry of keys().
key_press repeated(const key_press& press, int times);

// Starts a new script: the keys read_key gives, then the bytes standard input
// holds, and the encoding the keyboard types characters in (by default every
// byte is a character of its own).
void start_script(std::vector<int> key_codes, std::string standard_input = "",
                  character_encoding keyboard_encoding = character_encoding::single_byte);

const std::string& transcript();
// The command lines run, in order, the clears ("cls") left out.
const std::vector<std::string>& commands_run();
// How many key codes the program has not read.
std::size_t keys_left();
// The transcript cut at every clear: what each cleared screen showed, in order.
std::vector<std::string> screens();

// Thrown by read_key when the script has no key left, so a test never hangs.
struct script_ran_out {};
