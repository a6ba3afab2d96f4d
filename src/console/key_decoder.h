// Turning the bytes a terminal sends into the key codes read_key gives,
// free of any file descriptor and of the clock: the platform feeds bytes one
// at a time and tells the decoder how long nothing has come.
#pragma once

#include <deque>
#include <string>

// A lone ESC followed by nothing for this long is the Esc key itself.
inline constexpr int escape_timeout_ms = 50;

// Second code of a key that no table knows (an unlisted escape sequence, Alt
// with a character that has no PC code). No menu acts on it.
inline constexpr int unknown_key_code = 255;

enum class decoder_state { ground, escape, csi, ss3, linux_function_key };

struct key_decoder {
    decoder_state state = decoder_state::ground;
    std::string parameters;  // bytes between "ESC [" (or "ESC O") and the final byte
    std::deque<int> codes;   // decoded codes not taken yet, in order
};

// Feeds the next byte read from the terminal.
void decode_key_byte(key_decoder& decoder, unsigned char byte);

// Tells the decoder that elapsed_ms have passed since the last byte with
// nothing more arriving; a lone ESC pending for escape_timeout_ms becomes 27.
void decode_key_pause(key_decoder& decoder, int elapsed_ms);

// True while a lone ESC waits to learn whether a sequence follows: the
// platform then waits for the next byte at most escape_timeout_ms.
bool escape_pending(const key_decoder& decoder);

// Takes the oldest decoded code. A key without a character gives two codes,
// 0 and its PC extended code.
bool take_key_code(key_decoder& decoder, int& code);
