#include "console/terminal/key_decoder.h"

#include <cstddef>
#include <string_view>
#include <utility>

#include "console/pc_keyboard.h"
#include "console/terminal/key_sequences.h"
#include "console/terminal/terminal_reports.h"

namespace {

constexpr unsigned char escape_byte = 0x1B;
constexpr unsigned char delete_byte = 0x7F;
constexpr unsigned char line_feed_byte = 0x0A;
constexpr unsigned char carriage_return_byte = 0x0D;
constexpr unsigned char bell_byte = 0x07;
constexpr unsigned char string_terminator_final = '\\';  // ST is "ESC \"
constexpr unsigned char tab_byte = 0x09;
constexpr std::size_t longest_parameters = 64;  // more is no key, only noise
constexpr std::string_view paste_start_parameters = "200";
constexpr std::string_view paste_end_mark = "\x1b[201~";

void push_character(key_decoder& decoder, int character) { decoder.codes.push_back(character); }

void push_codes(key_decoder& decoder, const key_codes& codes) {
    for (int code : codes) decoder.codes.push_back(code);
}

sequence_context context_of(const key_decoder& decoder) {
    return {decoder.alt_held, decoder.csi_p_is_delete && !decoder.kitty_protocol_seen, decoder.encode_text};
}

// The codes of a finished or broken sequence; nothing when its ESC already
// was the Esc key, so that one key press stays one key.
void push_sequence_codes(key_decoder& decoder, const key_codes& codes) {
    if (!decoder.escape_given) push_codes(decoder, codes);
}

void start_sequence(key_decoder& decoder, decoder_state state, bool alt_held, bool escape_given) {
    decoder.state = state;
    decoder.parameters.clear();
    decoder.alt_held = alt_held;
    decoder.escape_given = escape_given;
}

void decode_ground(key_decoder& decoder, unsigned char byte) {
    decoder.state = decoder_state::ground;
    if (byte == escape_byte) {
        decoder.state = decoder_state::escape;
        decoder.escape_given = false;
    } else if (byte == delete_byte) {
        push_character(decoder, backspace_character);  // Backspace on most terminals, 8 as on the PC
    } else if (byte == carriage_return_byte) {
        // In new-line mode (and from telnet-style clients) Enter is CR LF.
        push_character(decoder, enter_character);
        decoder.state = decoder_state::carriage_return;
    } else if (byte == line_feed_byte) {
        // Keypad Enter on some terminals (alacritty), Ctrl+J and Ctrl+Enter on
        // others: the bare byte cannot say which, and Enter is the key meant.
        push_character(decoder, enter_character);
    } else if (byte == 0) {
        // Ctrl+Space or Ctrl+@. As a character, 0 would read as the first of
        // two codes and swallow the next key: it is a key no menu acts on.
        push_codes(decoder, codes_of(unknown_key));
    } else {
        push_character(decoder, static_cast<signed char>(byte));  // bytes 0x80 and above are negative
    }
}

bool starts_sequence(unsigned char byte) { return byte == '[' || byte == 'O'; }
decoder_state sequence_state(unsigned char byte) { return byte == '[' ? decoder_state::csi : decoder_state::ss3; }

// After a lone ESC. When that ESC was given as the Esc key already
// (escape_given: a link delayed the rest), the sequence or string that
// follows is read to its end and gives nothing.
void decode_after_escape(key_decoder& decoder, unsigned char byte) {
    if (starts_sequence(byte)) {
        start_sequence(decoder, sequence_state(byte), false, decoder.escape_given);
    } else if (opens_control_string(byte)) {
        decoder.state = decoder_state::control_string;
        decoder.introducer = byte;
        decoder.string_has_content = false;
    } else if (byte == escape_byte) {
        decoder.state = decoder_state::escape_twice;
    } else if (byte >= 0x80) {
        // Alt with a character beyond ASCII has no PC code: the character
        // comes as typed, and the menus take all its bytes as one key.
        decode_ground(decoder, byte);
    } else {
        decoder.state = byte == carriage_return_byte ? decoder_state::carriage_return : decoder_state::ground;
        push_codes(decoder, codes_of(alt_with(byte)));
    }
}

// A report that came right behind the Esc key ("ESC ESC [ < ...", "ESC ESC
// ] 11 ; ..."): terminals never put an ESC in front of a report (Alt with a
// click is in its button byte), so the first ESC was the Esc key.
void give_escape_before_report(key_decoder& decoder) {
    if (decoder.alt_held && !decoder.escape_given) push_character(decoder, escape_character);
}

// "ESC ESC": rxvt's Alt before a whole sequence, Alt+Esc, or the Esc key
// and a control string.
void decode_after_escape_twice(key_decoder& decoder, unsigned char byte) {
    if (starts_sequence(byte)) return start_sequence(decoder, sequence_state(byte), true, false);
    if (opens_control_string(byte)) {
        push_character(decoder, escape_character);
        decoder.escape_given = false;
        return decode_after_escape(decoder, byte);
    }
    push_codes(decoder, codes_of(escape_key.alt));
    decode_ground(decoder, byte);
}

void finish_sequence(key_decoder& decoder, char final_byte) {
    if (decoder.state == decoder_state::csi && is_csi_report(decoder.parameters, final_byte)) {
        give_escape_before_report(decoder);
        const bool paste_starts = final_byte == '~' && decoder.parameters == paste_start_parameters;
        decoder.state = paste_starts ? decoder_state::paste : decoder_state::ground;
        decoder.paste_end_matched = 0;
        decoder.paste_after_cr = false;
        return;
    }
    const sequence_context context = context_of(decoder);
    bool kitty_protocol = false;
    const key_codes codes = decoder.state == decoder_state::csi
                                ? csi_key_codes(decoder.parameters, final_byte, context, kitty_protocol)
                            : decoder.state == decoder_state::ss3 ? ss3_key_codes(decoder.parameters, final_byte, context)
                                                                  : linux_function_key_codes(final_byte, context);
    if (kitty_protocol) decoder.kitty_protocol_seen = true;
    push_sequence_codes(decoder, codes);
    decoder.state = decoder_state::ground;
}

bool only_digits(const std::string& parameters) {
    if (parameters.empty()) return false;
    for (char c : parameters) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

// rxvt ends its Shift variants with "$" ("ESC [ 2 $"): after a number alone
// it is the final byte. Elsewhere it is an intermediate, as in the report
// "ESC [ ? 2026 ; 2 $ y", which is read to its end.
bool ends_rxvt_key(const key_decoder& decoder, unsigned char byte) {
    return byte == '$' && decoder.state == decoder_state::csi && only_digits(decoder.parameters);
}
bool is_parameter_byte(unsigned char byte) { return byte >= 0x20 && byte <= 0x3F; }
bool is_final_byte(unsigned char byte) { return byte >= 0x40 && byte <= 0x7E; }

void decode_sequence_byte(key_decoder& decoder, unsigned char byte) {
    if (decoder.state == decoder_state::csi && decoder.parameters.empty() && byte == '[') {
        decoder.state = decoder_state::linux_function_key;
        return;
    }
    if (ends_rxvt_key(decoder, byte)) return finish_sequence(decoder, static_cast<char>(byte));
    if (decoder.state != decoder_state::linux_function_key && is_parameter_byte(byte)) {
        // An overlong sequence is still read to its end, and is then no key:
        // one mark past the longest stands for all that came beyond it.
        if (decoder.parameters.size() < longest_parameters) decoder.parameters += static_cast<char>(byte);
        else if (decoder.parameters.size() == longest_parameters) decoder.parameters += '\x7f';
        return;
    }
    if (decoder.state == decoder_state::csi && decoder.parameters.empty() && byte == 'M') {
        give_escape_before_report(decoder);
        decoder.state = decoder_state::x10_mouse;
        decoder.report_bytes_left = x10_mouse_report_bytes;
        return;
    }
    if (is_final_byte(byte)) return finish_sequence(decoder, static_cast<char>(byte));
    // A sequence broken off by a control byte or a high byte: what came is
    // one unknown key, and the byte counts on its own.
    push_sequence_codes(decoder, codes_of(unknown_key));
    decode_ground(decoder, byte);
}

// A control string runs to BEL or ST and is read whole; an ESC in it
// followed by anything but "\\" ends it and starts a key of its own.
void decode_control_string(key_decoder& decoder, unsigned char byte) {
    if (decoder.state == decoder_state::control_string_escape) {
        if (byte == string_terminator_final) {
            decoder.state = decoder_state::ground;
            return;
        }
        decoder.state = decoder_state::escape;
        decoder.escape_given = false;
        return decode_after_escape(decoder, byte);
    }
    if (byte == bell_byte) decoder.state = decoder_state::ground;
    else if (byte == escape_byte) decoder.state = decoder_state::control_string_escape;
    else decoder.string_has_content = true;
}

// A sequence or report that stalled for the window has ended. An ESC and
// one byte alone ("ESC [", "ESC O", "ESC P") were Alt with that key, as the
// PC keyboard gives it; a longer sequence is a key no menu acts on; the rest
// of a report, or of a sequence whose Esc was given already, nothing.
void end_stalled(key_decoder& decoder) {
    const decoder_state state = decoder.state;
    decoder.state = decoder_state::ground;
    if (decoder.escape_given) return;
    if ((state == decoder_state::csi || state == decoder_state::ss3) && decoder.parameters.empty()) {
        push_codes(decoder, codes_of(alt_with(state == decoder_state::csi ? '[' : 'O')));
    } else if (state == decoder_state::control_string && !decoder.string_has_content) {
        push_codes(decoder, codes_of(alt_with(decoder.introducer)));
    } else if (state == decoder_state::csi || state == decoder_state::ss3 ||
               state == decoder_state::linux_function_key) {
        push_codes(decoder, codes_of(unknown_key));
    }
}

bool opens_split_rest(unsigned char byte) { return starts_sequence(byte) || byte == ']'; }

// A byte of a paste's text. A line break (CR, LF or CR LF) is one blank: the
// prompt takes one line, which only the Enter key delivers, so a paste never
// runs a command by itself and all it carries stays in sight; the blank
// parts the words as the break did. A Tab is kept; other control bytes (an
// ESC among them) are no text and give nothing.
void paste_text(key_decoder& decoder, unsigned char byte) {
    const bool after_cr = std::exchange(decoder.paste_after_cr, byte == carriage_return_byte);
    if (byte == carriage_return_byte || (byte == line_feed_byte && !after_cr)) return push_character(decoder, ' ');
    if (byte == tab_byte || (byte >= 0x20 && byte != delete_byte))
        push_character(decoder, static_cast<signed char>(byte));
}

// Inside a bracketed paste every byte is text, whatever it looks like,
// until the end mark; bytes that began like it and then differ are text.
void decode_paste(key_decoder& decoder, unsigned char byte) {
    if (byte == static_cast<unsigned char>(paste_end_mark[decoder.paste_end_matched])) {
        if (++decoder.paste_end_matched == paste_end_mark.size()) decoder.state = decoder_state::ground;
        return;
    }
    for (std::size_t i = 0; i < decoder.paste_end_matched; ++i)
        paste_text(decoder, static_cast<unsigned char>(paste_end_mark[i]));
    decoder.paste_end_matched = byte == escape_byte ? 1 : 0;
    if (byte != escape_byte) paste_text(decoder, byte);
}

}  // namespace

key_decoder decoder_for_terminal(const char* term, text_encoder encode_text) {
    key_decoder decoder;
    decoder.csi_p_is_delete = term != nullptr && names_st(term);
    decoder.encode_text = encode_text;
    return decoder;
}

void decode_key_byte(key_decoder& decoder, unsigned char byte) {
    switch (decoder.state) {
    case decoder_state::ground:
        return decode_ground(decoder, byte);
    case decoder_state::carriage_return:
        // The LF of the same Enter gives nothing more.
        if (byte == line_feed_byte) {
            decoder.state = decoder_state::ground;
            return;
        }
        return decode_ground(decoder, byte);
    case decoder_state::escape:
        return decode_after_escape(decoder, byte);
    case decoder_state::escape_twice:
        return decode_after_escape_twice(decoder, byte);
    case decoder_state::escape_given_lately:
        // A link that stalls after the ESC of "ESC O Q" (F2) must not make
        // "O" and "Q" keys of their own: "[", "O" or "]" may begin the rest.
        // A fresh ESC is a new key.
        if (opens_split_rest(byte)) {
            decoder.state = decoder_state::split_introducer;
            decoder.introducer = byte;
            return;
        }
        return decode_ground(decoder, byte);
    case decoder_state::split_introducer:
        // Its next byte came with it at once: the rest of the sequence or
        // report, whose Esc the user has seen already.
        decoder.state = decoder_state::escape;
        decoder.escape_given = true;
        decode_after_escape(decoder, decoder.introducer);
        return decode_key_byte(decoder, byte);
    case decoder_state::x10_mouse:
        if (--decoder.report_bytes_left == 0) decoder.state = decoder_state::ground;
        return;
    case decoder_state::control_string:
    case decoder_state::control_string_escape:
        return decode_control_string(decoder, byte);
    case decoder_state::paste:
        return decode_paste(decoder, byte);
    case decoder_state::csi:
    case decoder_state::ss3:
    case decoder_state::linux_function_key:
        return decode_sequence_byte(decoder, byte);
    }
}

void decode_key_pause(key_decoder& decoder, int elapsed_ms) {
    if (decoder.state == decoder_state::split_introducer) {
        // Typed by hand after the Esc key: the character itself.
        if (elapsed_ms < came_together_ms) return;
        decoder.state = decoder_state::ground;
        return decode_ground(decoder, decoder.introducer);
    }
    if (decoder.state == decoder_state::escape_given_lately) {
        if (elapsed_ms >= split_rest_bound_ms) decoder.state = decoder_state::ground;
        return;
    }
    if (elapsed_ms < escape_timeout_ms) return;
    switch (decoder.state) {
    case decoder_state::escape:
    case decoder_state::escape_twice:
        push_codes(decoder, decoder.state == decoder_state::escape ? key_codes{escape_character}
                                                                   : codes_of(escape_key.alt));
        // Told late, the pause may have passed the bound already.
        decoder.state = elapsed_ms < split_rest_bound_ms ? decoder_state::escape_given_lately : decoder_state::ground;
        return;
    case decoder_state::carriage_return:
        decoder.state = decoder_state::ground;
        return;
    case decoder_state::csi:
    case decoder_state::ss3:
    case decoder_state::linux_function_key:
    case decoder_state::x10_mouse:
    case decoder_state::control_string:
    case decoder_state::control_string_escape:
        return end_stalled(decoder);
    case decoder_state::ground:
    case decoder_state::escape_given_lately:
    case decoder_state::split_introducer:
    case decoder_state::paste:
        return;
    }
}

int pause_that_matters_ms(const key_decoder& decoder) {
    switch (decoder.state) {
    case decoder_state::ground:
    case decoder_state::paste:  // only the end mark ends it
        return 0;
    case decoder_state::escape_given_lately:
        return split_rest_bound_ms;
    case decoder_state::split_introducer:
        return came_together_ms;
    default:
        return escape_timeout_ms;
    }
}

bool escape_pending(const key_decoder& decoder) {
    switch (decoder.state) {
    case decoder_state::escape:
    case decoder_state::escape_twice:
    case decoder_state::split_introducer:
        return true;
    case decoder_state::csi:
    case decoder_state::ss3:
    case decoder_state::linux_function_key:
        return !decoder.escape_given;
    case decoder_state::control_string:
        return !decoder.escape_given && !decoder.string_has_content;
    default:
        return false;
    }
}

bool lone_escape_pending(const key_decoder& decoder) { return decoder.state == decoder_state::escape; }

bool take_key_code(key_decoder& decoder, int& code) {
    if (decoder.codes.empty()) return false;
    code = decoder.codes.front();
    decoder.codes.pop_front();
    return true;
}
