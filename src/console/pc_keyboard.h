// The PC keyboard as read_key gives it: a key with a character gives that
// character, a key without one the two codes 0 and its extended code, and
// which of these a key gives depends on the modifiers held. The terminal's
// key decoder, the Windows console's key table and the menus all read this
// one table.
#pragma once

// One key press: a character, or (character 0) the two codes 0 and extended.
struct pc_key {
    int character;
    int extended;
};
constexpr pc_key character_key(int character) { return {character, 0}; }
constexpr pc_key two_code_key(int extended) { return {0, extended}; }

// The first of the two codes; some keyboards give 224 first for the cursor block.
inline constexpr int two_code_prefix = 0;
inline constexpr int other_two_code_prefix = 224;

// The characters of the keys that have one.
inline constexpr int enter_character = 13;
inline constexpr int ctrl_enter_character = 10;
inline constexpr int backspace_character = 8;
inline constexpr int ctrl_backspace_character = 127;
inline constexpr int tab_character = 9;
inline constexpr int escape_character = 27;

// What one key gives plain and with each modifier.
struct pc_key_forms {
    pc_key plain, shift, ctrl, alt;
};

// A key without a character: its extended codes plain, with Shift, Ctrl and Alt.
constexpr pc_key_forms extended_codes(int plain, int shift, int ctrl, int alt) {
    return {two_code_key(plain), two_code_key(shift), two_code_key(ctrl), two_code_key(alt)};
}

// The cursor block: Shift keeps the plain code.
inline constexpr pc_key_forms home_key = extended_codes(71, 71, 119, 151);
inline constexpr pc_key_forms up_key = extended_codes(72, 72, 141, 152);
inline constexpr pc_key_forms page_up_key = extended_codes(73, 73, 132, 153);
inline constexpr pc_key_forms left_key = extended_codes(75, 75, 115, 155);
inline constexpr pc_key_forms right_key = extended_codes(77, 77, 116, 157);
inline constexpr pc_key_forms end_key = extended_codes(79, 79, 117, 159);
inline constexpr pc_key_forms down_key = extended_codes(80, 80, 145, 160);
inline constexpr pc_key_forms page_down_key = extended_codes(81, 81, 118, 161);
inline constexpr pc_key_forms insert_key = extended_codes(82, 82, 146, 162);
inline constexpr pc_key_forms delete_key = extended_codes(83, 83, 147, 163);

// F1 to F12, in order.
inline constexpr pc_key_forms function_keys[] = {
    extended_codes(59, 84, 94, 104),     extended_codes(60, 85, 95, 105),     extended_codes(61, 86, 96, 106),
    extended_codes(62, 87, 97, 107),     extended_codes(63, 88, 98, 108),     extended_codes(64, 89, 99, 109),
    extended_codes(65, 90, 100, 110),    extended_codes(66, 91, 101, 111),    extended_codes(67, 92, 102, 112),
    extended_codes(68, 93, 103, 113),    extended_codes(133, 135, 137, 139),  extended_codes(134, 136, 138, 140),
};

// Keys with a character that the modifiers change other than by case. Alt
// gives each a code of its own (Alt+Esc 1, Alt+Backspace 14, Alt+Enter 28).
inline constexpr pc_key_forms enter_key{character_key(enter_character), character_key(enter_character),
                                        character_key(ctrl_enter_character), two_code_key(28)};
inline constexpr pc_key_forms backspace_key{character_key(backspace_character), character_key(backspace_character),
                                            character_key(ctrl_backspace_character), two_code_key(14)};
inline constexpr pc_key_forms escape_key{character_key(escape_character), character_key(escape_character),
                                         character_key(escape_character), two_code_key(1)};
inline constexpr pc_key_forms tab_key{character_key(tab_character), two_code_key(15), two_code_key(148),
                                      two_code_key(165)};

// The modifiers held, as a bit set.
inline constexpr unsigned modifier_shift = 1;
inline constexpr unsigned modifier_ctrl = 2;
inline constexpr unsigned modifier_alt = 4;

enum class pc_modifier { none, shift, ctrl, alt };

// The modifier that chooses what a key gives where several are held: Alt
// wins over Ctrl, and Ctrl over Shift.
pc_modifier deciding_modifier(unsigned modifiers);

// What the key gives with the modifiers held.
pc_key key_with_modifiers(const pc_key_forms& key, unsigned modifiers);

// The extended code of Alt with the key whose cap shows label: a letter
// ("A" to "Z", its scan code), a digit, "-" or "="; 0 for any other.
int alt_code(char label);
