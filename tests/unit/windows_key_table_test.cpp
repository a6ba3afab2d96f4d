// Windows console key events (virtual key, Shift/Ctrl/Alt, character or not)
// to the PC extended codes.
#include <gtest/gtest.h>

#include "console/windows/pure/windows_key_table.h"

namespace {

// Virtual keys the table has no row for (winuser.h).
constexpr int vk_shift = 0x10;
constexpr int vk_control = 0x11;
constexpr int vk_menu = 0x12;
constexpr int vk_capital = 0x14;
constexpr int vk_f10 = vk_f1 + 9;
constexpr int vk_f11 = vk_f1 + 10;
constexpr int vk_f12 = vk_f1 + 11;

constexpr unsigned none = 0;

struct key_case {
    const char* name;
    int virtual_key;
    unsigned modifiers;
    bool has_character;
    int expected;
};

constexpr key_case key_cases[] = {
    // Cursor keys: Shift keeps the plain code.
    {"up", vk_up, none, false, 72},
    {"down", vk_down, none, false, 80},
    {"left", vk_left, none, false, 75},
    {"right", vk_right, none, false, 77},
    {"home", vk_home, none, false, 71},
    {"end", vk_end, none, false, 79},
    {"page up", vk_prior, none, false, 73},
    {"page down", vk_next, none, false, 81},
    {"insert", vk_insert, none, false, 82},
    {"delete", vk_delete, none, false, 83},
    {"shift up", vk_up, modifier_shift, false, 72},
    {"shift delete", vk_delete, modifier_shift, false, 83},
    {"ctrl up", vk_up, modifier_ctrl, false, 141},
    {"ctrl down", vk_down, modifier_ctrl, false, 145},
    {"ctrl left", vk_left, modifier_ctrl, false, 115},
    {"ctrl right", vk_right, modifier_ctrl, false, 116},
    {"ctrl home", vk_home, modifier_ctrl, false, 119},
    {"ctrl end", vk_end, modifier_ctrl, false, 117},
    {"ctrl page up", vk_prior, modifier_ctrl, false, 132},
    {"ctrl page down", vk_next, modifier_ctrl, false, 118},
    {"ctrl insert", vk_insert, modifier_ctrl, false, 146},
    {"ctrl delete", vk_delete, modifier_ctrl, false, 147},
    {"alt up", vk_up, modifier_alt, false, 152},
    {"alt down", vk_down, modifier_alt, false, 160},
    {"alt home", vk_home, modifier_alt, false, 151},
    {"alt delete", vk_delete, modifier_alt, false, 163},
    // Function keys in all four columns.
    {"f1", vk_f1, none, false, 59},
    {"f10", vk_f10, none, false, 68},
    {"f11", vk_f11, none, false, 133},
    {"f12", vk_f12, none, false, 134},
    {"shift f1", vk_f1, modifier_shift, false, 84},
    {"shift f10", vk_f10, modifier_shift, false, 93},
    {"shift f12", vk_f12, modifier_shift, false, 136},
    {"ctrl f1", vk_f1, modifier_ctrl, false, 94},
    {"ctrl f11", vk_f11, modifier_ctrl, false, 137},
    {"alt f1", vk_f1, modifier_alt, false, 104},
    {"alt f10", vk_f10, modifier_alt, false, 113},
    {"alt f12", vk_f12, modifier_alt, false, 140},
    // Several modifiers: Alt wins over Ctrl, Ctrl over Shift.
    {"shift ctrl up", vk_up, modifier_shift | modifier_ctrl, false, 141},
    {"ctrl alt f2", vk_f1 + 1, modifier_ctrl | modifier_alt, false, 105},
    {"shift alt f12", vk_f12, modifier_shift | modifier_alt, false, 140},
    // Tab has its character plain, a code with any modifier.
    {"tab", vk_tab, none, true, 0},
    {"shift tab", vk_tab, modifier_shift, true, 15},
    {"ctrl tab", vk_tab, modifier_ctrl, true, 148},
    {"alt tab", vk_tab, modifier_alt, true, 165},
    // Letters and digits give their character, with Alt the letter key's code.
    {"q", 'Q', none, true, 0},
    {"shift q", 'Q', modifier_shift, true, 0},
    {"ctrl c", 'C', modifier_ctrl, true, 0},
    {"alt q", 'Q', modifier_alt, true, 16},
    {"alt p", 'P', modifier_alt, true, 25},
    {"alt a", 'A', modifier_alt, true, 30},
    {"alt l", 'L', modifier_alt, true, 38},
    {"alt z", 'Z', modifier_alt, true, 44},
    {"alt m", 'M', modifier_alt, true, 50},
    {"alt shift q", 'Q', modifier_alt | modifier_shift, true, 16},
    {"alt q without a character", 'Q', modifier_alt, false, 16},
    {"alt 1", '1', modifier_alt, true, 120},
    {"alt 9", '9', modifier_alt, true, 128},
    {"alt 0", '0', modifier_alt, true, 129},
    {"alt minus", vk_oem_minus, modifier_alt, true, 130},
    {"alt equals", vk_oem_plus, modifier_alt, true, 131},
    {"digit 5", '5', none, true, 0},
    // AltGr (Ctrl+Alt) typing a character gives the character.
    {"altgr q", 'Q', modifier_ctrl | modifier_alt, true, 0},
    // ... but Ctrl+Alt on a key whose character is a control character is Alt.
    {"ctrl alt enter", vk_return, modifier_ctrl | modifier_alt, true, 28},
    {"ctrl alt tab", vk_tab, modifier_ctrl | modifier_alt, true, 165},
    // Enter, Backspace and Esc give their character, with Alt a code of their own.
    {"enter", vk_return, none, true, 0},
    {"ctrl enter (the character 10)", vk_return, modifier_ctrl, true, 0},
    {"shift enter", vk_return, modifier_shift, true, 0},
    {"alt enter", vk_return, modifier_alt, true, 28},
    {"alt shift enter", vk_return, modifier_alt | modifier_shift, true, 28},
    {"backspace", vk_back, none, true, 0},
    {"ctrl backspace", vk_back, modifier_ctrl, true, 0},
    {"alt backspace", vk_back, modifier_alt, true, 14},
    {"escape", vk_escape, none, true, 0},
    {"alt escape", vk_escape, modifier_alt, true, 1},
    {"alt escape without its character (Wine)", vk_escape, modifier_alt, false, 1},
    // Keys that give nothing.
    {"shift alone", vk_shift, modifier_shift, false, 0},
    {"ctrl alone", vk_control, modifier_ctrl, false, 0},
    {"alt alone", vk_menu, modifier_alt, false, 0},
    {"caps lock", vk_capital, none, false, 0},
    {"no virtual key (IME input)", 0, none, true, 0},
};

TEST(WindowsKeyTable, GivesThePcExtendedCodeOfEachKeyAndModifier) {
    for (const key_case& key : key_cases) {
        EXPECT_EQ(extended_key_code(key.virtual_key, key.modifiers, key.has_character), key.expected) << key.name;
    }
}

TEST(WindowsKeyTable, EveryAltLetterHasItsScanCode) {
    // The letter keys' scan codes, in the order of the keyboard rows.
    const char* const rows[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
    const int first_codes[] = {16, 30, 44};
    for (int row = 0; row < 3; ++row) {
        int code = first_codes[row];
        for (const char* letter = rows[row]; *letter != '\0'; ++letter, ++code) {
            EXPECT_EQ(extended_key_code(*letter, modifier_alt, true), code) << *letter;
            EXPECT_EQ(extended_key_code(*letter, modifier_ctrl, true), 0) << "ctrl " << *letter;
        }
    }
}

}  // namespace
