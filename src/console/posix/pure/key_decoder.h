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

enum class decoder_state {
    ground,
    escape,  // a lone ESC: the Esc key, Alt with what follows, or a sequence
    csi,
    ss3,
    linux_function_key,
    escape_twice,      // ESC ESC: Alt+Esc, or Alt with the sequence that follows (rxvt)
    escape_timed_out,  // a lone ESC was given as the Esc key; a slow link may still bring the rest
    split_csi,         // after that, "[" or "O": the rest of the sequence if its next byte
    split_ss3,         // follows at once, else the character typed
};

struct key_decoder {
    decoder_state state = decoder_state::ground;
    std::string parameters;  // bytes between "ESC [" (or "ESC O") and the final byte
    std::deque<int> codes;   // decoded codes not taken yet, in order
    bool alt_held = false;   // an ESC came before the sequence: Alt with its key
    bool escape_given = false;  // the sequence's ESC already was the Esc key: the rest gives nothing
};

// Feeds the next byte read from the terminal.
void decode_key_byte(key_decoder& decoder, unsigned char byte);

// Tells the decoder that elapsed_ms have passed since the last byte with
// nothing more arriving; a lone ESC pending for escape_timeout_ms becomes 27.
void decode_key_pause(key_decoder& decoder, int elapsed_ms);

// True while the decoder waits to learn whether more of a key follows (a
// lone ESC, ESC ESC, or a sequence's start after an ESC that came alone):
// the platform then waits for the next byte at most escape_timeout_ms.
bool escape_pending(const key_decoder& decoder);

// True while a single ESC waits: what escape_pending says, but not for
// ESC ESC nor for a sequence's start after an ESC that came alone.
bool lone_escape_pending(const key_decoder& decoder);

// Takes the oldest decoded code. A key without a character gives two codes,
// 0 and its PC extended code.
bool take_key_code(key_decoder& decoder, int& code);
