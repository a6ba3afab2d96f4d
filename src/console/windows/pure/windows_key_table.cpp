#include "console/windows/pure/windows_key_table.h"

namespace {

// The keys of the PC keyboard table by their virtual keys.
struct key_row {
    int virtual_key;
    pc_key_forms key;
};

constexpr key_row key_rows[] = {
    {vk_f1 + 0, function_keys[0]},  {vk_f1 + 1, function_keys[1]},   {vk_f1 + 2, function_keys[2]},
    {vk_f1 + 3, function_keys[3]},  {vk_f1 + 4, function_keys[4]},   {vk_f1 + 5, function_keys[5]},
    {vk_f1 + 6, function_keys[6]},  {vk_f1 + 7, function_keys[7]},   {vk_f1 + 8, function_keys[8]},
    {vk_f1 + 9, function_keys[9]},  {vk_f1 + 10, function_keys[10]}, {vk_f1 + 11, function_keys[11]},
    {vk_home, home_key},            {vk_up, up_key},                 {vk_prior, page_up_key},
    {vk_left, left_key},            {vk_right, right_key},           {vk_end, end_key},
    {vk_down, down_key},            {vk_next, page_down_key},        {vk_insert, insert_key},
    {vk_delete, delete_key},        {vk_tab, tab_key},               {vk_return, enter_key},
    {vk_back, backspace_key},       {vk_escape, escape_key},
};

// The cap of a key that Alt gives a code with: letters and digits are their
// own virtual keys; 0 for the others.
char key_label(int virtual_key) {
    if ((virtual_key >= 'A' && virtual_key <= 'Z') || (virtual_key >= '0' && virtual_key <= '9'))
        return static_cast<char>(virtual_key);
    if (virtual_key == vk_oem_minus) return '-';
    if (virtual_key == vk_oem_plus) return '=';
    return 0;
}

// Keys whose character is a control character, which no AltGr layout changes.
bool gives_control_character(int virtual_key) {
    return virtual_key == vk_tab || virtual_key == vk_return || virtual_key == vk_back || virtual_key == vk_escape;
}

}  // namespace

int extended_key_code(int virtual_key, unsigned modifiers, bool has_character) {
    // Ctrl+Alt with a character is AltGr on many keyboards: the character is what was meant.
    if (has_character && (modifiers & modifier_ctrl) != 0 && (modifiers & modifier_alt) != 0 &&
        !gives_control_character(virtual_key)) {
        return 0;
    }
    // A form with a character gives 0 here: the console gives the character
    // (Ctrl+Enter is 10, Ctrl+Backspace 127).
    for (const key_row& row : key_rows) {
        if (row.virtual_key == virtual_key) return key_with_modifiers(row.key, modifiers).extended;
    }
    if (deciding_modifier(modifiers) == pc_modifier::alt) return alt_code(key_label(virtual_key));
    return 0;
}
