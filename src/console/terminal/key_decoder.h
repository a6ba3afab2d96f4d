// Turning the bytes a terminal sends into the key codes read_key gives,
// free of any file descriptor and of the clock: the platform feeds bytes one
// at a time and tells the decoder how long nothing has come.
#pragma once

#include <deque>
#include <string>
#include <string_view>

// A lone ESC followed by nothing for this long is the Esc key itself; a LF
// this soon after a CR is the rest of the same Enter.
inline constexpr int escape_timeout_ms = 50;

// After a lone ESC was given as the Esc key, a link that stalled may still
// bring the rest of its sequence: until nothing has come for this long, "[",
// "O" or ESC and the bytes right behind them are that rest. Longer than the
// stalls of a slow link, shorter than a person takes to see the Esc act and
// type on.
inline constexpr int split_sequence_window_ms = 500;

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
    carriage_return,   // a CR was given as Enter; a LF right behind it is the same Enter
    escape_timed_out,  // a lone ESC was given as the Esc key; a slow link may still bring the rest
    split_csi,         // after that, "[" or "O": the rest of the sequence if its next byte
    split_ss3,         // follows within the window, else the character typed
};

// The terminal's text in its own encoding, given it as UTF-8: what a character
// that a key report names by its code point is typed as. "" when it has none.
using text_encoder = std::string (*)(std::string_view utf8_text);

struct key_decoder {
    decoder_state state = decoder_state::ground;
    std::string parameters;  // bytes between "ESC [" (or "ESC O") and the final byte
    std::deque<int> codes;   // decoded codes not taken yet, in order
    bool alt_held = false;   // an ESC came before the sequence: Alt with its key
    // The sequence's ESC (or the ESC before it) already was the Esc key: the rest gives nothing.
    bool escape_given = false;
    // st sends Delete as "ESC [ P" outside keypad-transmit mode, which the
    // kitty keyboard protocol uses for F1: Delete in st until that protocol shows itself.
    bool csi_p_is_delete = false;
    bool kitty_protocol_seen = false;
    text_encoder encode_text = nullptr;  // none: the terminal types UTF-8
};

// A decoder for the terminal that the TERM variable names (nullptr: unset).
key_decoder decoder_for_terminal(const char* term, text_encoder encode_text);

// Feeds the next byte read from the terminal.
void decode_key_byte(key_decoder& decoder, unsigned char byte);

// Tells the decoder that elapsed_ms have passed since the last byte with
// nothing more arriving: a lone ESC pending for escape_timeout_ms becomes 27,
// and what waits for a window ends when it has passed.
void decode_key_pause(key_decoder& decoder, int elapsed_ms);

// How long after the last byte a pause changes what the decoder gives (a
// lone ESC, a CR, a split sequence's window), or 0: the platform then waits
// for the next byte at most that long before it tells the pause.
int pause_that_matters_ms(const key_decoder& decoder);

// True while a key is held back until the next byte or a pause (a lone ESC,
// ESC ESC, "[" or "O" after an ESC that came alone).
bool escape_pending(const key_decoder& decoder);

// True while a single ESC waits: then the next two bytes may be read at once.
bool lone_escape_pending(const key_decoder& decoder);

// Takes the oldest decoded code. A key without a character gives two codes,
// 0 and its PC extended code.
bool take_key_code(key_decoder& decoder, int& code);
