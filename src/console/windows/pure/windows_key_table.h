// The PC extended codes of Windows console key events, free of windows.h so
// that the table is tested on every platform.
#pragma once

#include "console/pc_keyboard.h"  // the codes, and the modifiers modifier_shift, modifier_ctrl, modifier_alt

// Virtual-key numbers of the Windows API (winuser.h) that the table uses.
inline constexpr int vk_back = 0x08;
inline constexpr int vk_tab = 0x09;
inline constexpr int vk_return = 0x0D;
inline constexpr int vk_escape = 0x1B;
inline constexpr int vk_prior = 0x21;
inline constexpr int vk_next = 0x22;
inline constexpr int vk_end = 0x23;
inline constexpr int vk_home = 0x24;
inline constexpr int vk_left = 0x25;
inline constexpr int vk_up = 0x26;
inline constexpr int vk_right = 0x27;
inline constexpr int vk_down = 0x28;
inline constexpr int vk_insert = 0x2D;
inline constexpr int vk_delete = 0x2E;
inline constexpr int vk_f1 = 0x70;
inline constexpr int vk_oem_plus = 0xBB;   // the "=" key on US keyboards
inline constexpr int vk_oem_minus = 0xBD;  // the "-" key

// The second code of a two-code key for the virtual key (VK_UP, 'Q', ...)
// with the modifiers held, or 0 when the event gives its character instead
// (has_character) or gives nothing at all (Shift alone, Caps Lock, ...).
// Where several modifiers are held, Alt wins over Ctrl and Ctrl over Shift.
int extended_key_code(int virtual_key, unsigned modifiers, bool has_character);
