// Turning the bytes a terminal sends into the key codes read_key gives,
// free of any file descriptor and of the clock: the platform feeds bytes one
// at a time and tells the decoder how long nothing has come.
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

// The window that decides what a pause means. A lone ESC followed by nothing
// for this long is the Esc key itself, an unfinished sequence or report that
// stalls this long has ended, and a LF this soon after a CR is the rest of
// the same Enter. A terminal sends one key's bytes in one write, so they come
// well within it; a person's keys come further apart: a key typed 60 ms
// after Esc reaches the program only about 50 ms after the ESC inside a
// multiplexer, which holds an ESC for its own window (tmux's escape-time,
// 10 ms) before it passes it on. 30 ms leaves that 20 ms, and an Esc given
// this late is still felt at once.
inline constexpr int escape_timeout_ms = 30;

// A link that stalls longer splits a sequence after its ESC, which was given
// as the Esc key then: "[", "O" or "]" with more bytes at once behind it is
// the rest of that sequence only this soon after the ESC. Later, bytes are
// what they are: a paste after Esc keeps its first letters.
inline constexpr int split_rest_bound_ms = 100;

// Bytes less than this apart came together: the rest of one key or report
// that a terminal sent at once, never two keys a person typed.
inline constexpr int came_together_ms = 1;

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
    escape_given_lately,  // a lone ESC was given as the Esc key; within split_rest_bound_ms a slow link may bring the rest
    split_introducer,     // after that, "[", "O" or "]": the rest of its sequence if more comes with it at once
    x10_mouse,         // "ESC [ M": the report's raw bytes follow
    control_string,    // OSC, DCS, APC, PM or SOS: read to BEL or ST
    control_string_escape,  // an ESC in a control string: ST if "\" follows
    paste,                  // inside a bracketed paste: text up to its end mark
};

// The terminal's text in its own encoding, given it as UTF-8: what a character
// that a key report names by its code point is typed as. "" when it has none.
using text_encoder = std::string (*)(std::string_view utf8_text);

struct key_decoder {
    decoder_state state = decoder_state::ground;
    std::string parameters;  // bytes between "ESC [" (or "ESC O") and the final byte, bounded
    unsigned char introducer = 0;  // the byte after the ESC of a split sequence or a control string
    int report_bytes_left = 0;     // raw bytes of an X10 mouse report still to come
    bool string_has_content = false;  // a control string has more than its ESC and introducer
    std::size_t paste_end_matched = 0;  // bytes of the paste's end mark seen so far
    bool paste_after_cr = false;        // the paste's last byte was a CR: a LF now ends the same line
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
// nothing more arriving: after escape_timeout_ms a lone ESC becomes 27 and an
// unfinished sequence or report ends; after came_together_ms a "[", "O" or
// "]" that followed the Esc key alone is the character typed; after
// split_rest_bound_ms nothing more is taken for the rest of a split sequence.
void decode_key_pause(key_decoder& decoder, int elapsed_ms);

// How long after the last byte a pause changes what the decoder gives (a
// lone ESC, a CR, an unfinished sequence or report, the Esc key given
// lately, a "[" after it), or 0: the platform then waits for the next byte
// at most that long before it tells the pause; a byte that comes later is
// read after the pause it ended is told.
int pause_that_matters_ms(const key_decoder& decoder);

// True while a key is held back until the next byte or a pause (a lone ESC,
// ESC ESC, an unfinished sequence, "[" or "O" after the Esc key).
bool escape_pending(const key_decoder& decoder);

// True while a single ESC waits: then the next two bytes may be read at once.
bool lone_escape_pending(const key_decoder& decoder);

// Takes the oldest decoded code. A key without a character gives two codes,
// 0 and its PC extended code.
bool take_key_code(key_decoder& decoder, int& code);
