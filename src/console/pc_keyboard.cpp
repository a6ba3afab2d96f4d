/*
 * Picks what a key press gives: the held modifiers are first reduced to a single deciding one,
 * which then selects one of the key's four forms. Alt with a character key is looked up
 * separately, in a table.
 */
#include "console/pc_keyboard.h"

namespace {

// Alt with a letter gives the letter key's scan code, in the order of the
// keyboard's rows; Alt with the digits, "-" and "=" gives 120 to 131.
struct alt_label {
    char label;
    int code;
};
constexpr alt_label alt_labels[] = {
    {'Q', 16},  {'W', 17},  {'E', 18},  {'R', 19},  {'T', 20},  {'Y', 21},  {'U', 22},  {'I', 23},  {'O', 24},
    {'P', 25},  {'A', 30},  {'S', 31},  {'D', 32},  {'F', 33},  {'G', 34},  {'H', 35},  {'J', 36},  {'K', 37},
    {'L', 38},  {'Z', 44},  {'X', 45},  {'C', 46},  {'V', 47},  {'B', 48},  {'N', 49},  {'M', 50},  {'1', 120},
    {'2', 121}, {'3', 122}, {'4', 123}, {'5', 124}, {'6', 125}, {'7', 126}, {'8', 127}, {'9', 128}, {'0', 129},
    {'-', 130}, {'=', 131},
};

}  // namespace

// The order of the tests is the precedence: Ctrl+Shift is 2 | 1 = 3, which fails the Alt test and
// returns ctrl.
pc_modifier deciding_modifier(unsigned modifiers) {
    if ((modifiers & modifier_alt) != 0) return pc_modifier::alt;
    if ((modifiers & modifier_ctrl) != 0) return pc_modifier::ctrl;
    if ((modifiers & modifier_shift) != 0) return pc_modifier::shift;
    return pc_modifier::none;
}

pc_key key_with_modifiers(const pc_key_forms& key, unsigned modifiers) {
    switch (deciding_modifier(modifiers)) {
    case pc_modifier::alt:
        return key.alt;
    case pc_modifier::ctrl:
        return key.ctrl;
    case pc_modifier::shift:
        return key.shift;
    case pc_modifier::none:
        break;
    }
    return key.plain;
}

int alt_code(char label) {
    // The match is exact: 'Q' gives 16, but 'q' gives 0, which no table entry uses as a code.
    for (const alt_label& key : alt_labels) {
        if (key.label == label) return key.code;
    }
    return 0;
}
