#include "console/windows_key_table.h"

namespace {

// 0 in a column: that combination gives the character, or nothing.
struct key_row {
    int virtual_key;
    int plain;
    int shift;
    int ctrl;
    int alt;
};

constexpr key_row key_rows[] = {
    {vk_f1 + 0, 59, 84, 94, 104},
    {vk_f1 + 1, 60, 85, 95, 105},
    {vk_f1 + 2, 61, 86, 96, 106},
    {vk_f1 + 3, 62, 87, 97, 107},
    {vk_f1 + 4, 63, 88, 98, 108},
    {vk_f1 + 5, 64, 89, 99, 109},
    {vk_f1 + 6, 65, 90, 100, 110},
    {vk_f1 + 7, 66, 91, 101, 111},
    {vk_f1 + 8, 67, 92, 102, 112},
    {vk_f1 + 9, 68, 93, 103, 113},
    {vk_f1 + 10, 133, 135, 137, 139},
    {vk_f1 + 11, 134, 136, 138, 140},
    {vk_home, 71, 71, 119, 151},
    {vk_up, 72, 72, 141, 152},
    {vk_prior, 73, 73, 132, 153},
    {vk_left, 75, 75, 115, 155},
    {vk_right, 77, 77, 116, 157},
    {vk_end, 79, 79, 117, 159},
    {vk_down, 80, 80, 145, 160},
    {vk_next, 81, 81, 118, 161},
    {vk_insert, 82, 82, 146, 162},
    {vk_delete, 83, 83, 147, 163},
    {vk_tab, 0, 15, 148, 165},
    // Keys with a character that Alt turns into a code of their own; Ctrl+Enter
    // is the character 10, which the console gives.
    {vk_return, 0, 0, 0, 28},
    {vk_back, 0, 0, 0, 14},
    {vk_escape, 0, 0, 0, 1},
    // Alt with a letter gives the letter key's scan code.
    {'Q', 0, 0, 0, 16}, {'W', 0, 0, 0, 17}, {'E', 0, 0, 0, 18}, {'R', 0, 0, 0, 19},
    {'T', 0, 0, 0, 20}, {'Y', 0, 0, 0, 21}, {'U', 0, 0, 0, 22}, {'I', 0, 0, 0, 23},
    {'O', 0, 0, 0, 24}, {'P', 0, 0, 0, 25}, {'A', 0, 0, 0, 30}, {'S', 0, 0, 0, 31},
    {'D', 0, 0, 0, 32}, {'F', 0, 0, 0, 33}, {'G', 0, 0, 0, 34}, {'H', 0, 0, 0, 35},
    {'J', 0, 0, 0, 36}, {'K', 0, 0, 0, 37}, {'L', 0, 0, 0, 38}, {'Z', 0, 0, 0, 44},
    {'X', 0, 0, 0, 45}, {'C', 0, 0, 0, 46}, {'V', 0, 0, 0, 47}, {'B', 0, 0, 0, 48},
    {'N', 0, 0, 0, 49}, {'M', 0, 0, 0, 50},
    {'1', 0, 0, 0, 120}, {'2', 0, 0, 0, 121}, {'3', 0, 0, 0, 122}, {'4', 0, 0, 0, 123},
    {'5', 0, 0, 0, 124}, {'6', 0, 0, 0, 125}, {'7', 0, 0, 0, 126}, {'8', 0, 0, 0, 127},
    {'9', 0, 0, 0, 128}, {'0', 0, 0, 0, 129},
    {vk_oem_minus, 0, 0, 0, 130}, {vk_oem_plus, 0, 0, 0, 131},
};

// Keys whose character is a control character, which no AltGr layout changes.
bool gives_control_character(int virtual_key) {
    return virtual_key == vk_tab || virtual_key == vk_return || virtual_key == vk_back || virtual_key == vk_escape;
}

}  // namespace

int extended_key_code(int virtual_key, unsigned modifiers, bool has_character) {
    // Ctrl+Alt with a character is AltGr on many keyboards: the character is what was meant.
    if (has_character && (modifiers & key_ctrl) != 0 && (modifiers & key_alt) != 0 &&
        !gives_control_character(virtual_key)) {
        return 0;
    }
    for (const key_row& row : key_rows) {
        if (row.virtual_key != virtual_key) continue;
        if ((modifiers & key_alt) != 0) return row.alt;
        if ((modifiers & key_ctrl) != 0) return row.ctrl;
        if ((modifiers & key_shift) != 0) return row.shift;
        return row.plain;
    }
    return 0;
}
