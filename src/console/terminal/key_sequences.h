// What one whole escape sequence (or ESC and a character) gives as PC key
// codes, by every dialect terminals send: xterm, rxvt, the Linux console, st,
// xterm's modifyOtherKeys and the kitty keyboard protocol.
#pragma once

#include <string_view>
#include <vector>

#include "console/pc_keyboard.h"
#include "console/terminal/key_decoder.h"

// The codes one sequence gives: none (a key release, a modifier key alone),
// a character or several, or 0 and a PC extended code.
using key_codes = std::vector<int>;

// Second code of a key that no table knows.
inline constexpr pc_key unknown_key = two_code_key(unknown_key_code);

// What else than its bytes decides what a sequence gives.
struct sequence_context {
    bool alt_held = false;  // an ESC came before the sequence
    bool csi_p_is_delete = false;
    text_encoder encode_text = nullptr;
};

// The codes of "ESC [ parameters final". kitty_protocol is set when the
// sequence is one that only the kitty keyboard protocol sends.
key_codes csi_key_codes(std::string_view parameters, char final_byte, const sequence_context& context,
                        bool& kitty_protocol);

// The codes of "ESC O parameters final".
key_codes ss3_key_codes(std::string_view parameters, char final_byte, const sequence_context& context);

// The codes of the Linux console's "ESC [ [ final".
key_codes linux_function_key_codes(char final_byte, const sequence_context& context);

// Alt with a character, as "ESC c" gives it (terminals that send Meta as
// ESC): the PC code of Alt with that key.
pc_key alt_with(int character);

// The codes of one key.
key_codes codes_of(pc_key key);

// st's own name in TERM: "st", or "st-" and a variant ("st-256color").
bool names_st(std::string_view term);
