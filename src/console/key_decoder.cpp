#include "console/key_decoder.h"

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace {

constexpr unsigned char escape_byte = 0x1B;
constexpr unsigned char delete_byte = 0x7F;
constexpr unsigned char line_feed_byte = 0x0A;
constexpr int enter_code = 13;
constexpr int backspace_code = 8;
constexpr int escape_code = 27;
constexpr int alt_escape_code = 1;
constexpr std::size_t longest_parameters = 32;  // more is no key, only noise

// One key as the PC keyboard gives it: a character, or (character 0) the two
// codes 0 and extended.
struct pc_key {
    int character;
    int extended;
};
constexpr pc_key two_codes(int extended) { return {0, extended}; }
constexpr pc_key unknown_key{0, unknown_key_code};

// The PC extended codes of one key, plain and with each modifier.
struct pc_codes {
    int plain, shift, ctrl, alt;
};

constexpr pc_codes home_key{71, 71, 119, 151};
constexpr pc_codes up_key{72, 72, 141, 152};
constexpr pc_codes page_up_key{73, 73, 132, 153};
constexpr pc_codes left_key{75, 75, 115, 155};
constexpr pc_codes right_key{77, 77, 116, 157};
constexpr pc_codes end_key{79, 79, 117, 159};
constexpr pc_codes down_key{80, 80, 145, 160};
constexpr pc_codes page_down_key{81, 81, 118, 161};
constexpr pc_codes insert_key{82, 82, 146, 162};
constexpr pc_codes delete_key{83, 83, 147, 163};
constexpr pc_codes back_tab_key{15, 15, 148, 165};  // Shift+Tab
constexpr pc_codes f1_key{59, 84, 94, 104};
constexpr pc_codes f2_key{60, 85, 95, 105};
constexpr pc_codes f3_key{61, 86, 96, 106};
constexpr pc_codes f4_key{62, 87, 97, 107};
constexpr pc_codes f5_key{63, 88, 98, 108};
constexpr pc_codes f6_key{64, 89, 99, 109};
constexpr pc_codes f7_key{65, 90, 100, 110};
constexpr pc_codes f8_key{66, 91, 101, 111};
constexpr pc_codes f9_key{67, 92, 102, 112};
constexpr pc_codes f10_key{68, 93, 103, 113};
constexpr pc_codes f11_key{133, 135, 137, 139};
constexpr pc_codes f12_key{134, 136, 138, 140};

// Sequences ending in a letter: "ESC [ X", "ESC O X", and with modifiers
// "ESC [ 1 ; m X". Arrows come as CSI normally and as SS3 in application
// cursor mode; xterm sends F1-F4 as SS3 P-S, and as CSI P-S with modifiers.
struct letter_key {
    char final_byte;
    pc_codes codes;
};
constexpr letter_key letter_keys[] = {
    {'A', up_key},   {'B', down_key}, {'C', right_key}, {'D', left_key}, {'H', home_key}, {'F', end_key},
    {'P', f1_key},   {'Q', f2_key},   {'R', f3_key},    {'S', f4_key},   {'Z', back_tab_key},
};

// rxvt sends Shift with the arrows as "ESC [ a" to "ESC [ d", Ctrl with
// them as "ESC O a" to "ESC O d".
constexpr letter_key rxvt_arrow_keys[] = {
    {'a', up_key}, {'b', down_key}, {'c', right_key}, {'d', left_key},
};

// Sequences "ESC [ n ~" (with modifiers "ESC [ n ; m ~"). Home and End are
// 1 and 4 on VT220-style terminals, 7 and 8 on rxvt; rxvt also sends F1-F4
// as 11-14. The gaps at 16 and 22 are historical.
struct numbered_key {
    int number;
    pc_codes codes;
};
constexpr numbered_key numbered_keys[] = {
    {1, home_key},  {2, insert_key}, {3, delete_key}, {4, end_key},   {5, page_up_key}, {6, page_down_key},
    {7, home_key},  {8, end_key},    {11, f1_key},    {12, f2_key},   {13, f3_key},     {14, f4_key},
    {15, f5_key},   {17, f6_key},    {18, f7_key},    {19, f8_key},   {20, f9_key},     {21, f10_key},
    {23, f11_key},  {24, f12_key},
};

// The Linux console sends F1-F5 as "ESC [ [ A" to "ESC [ [ E".
constexpr letter_key linux_function_keys[] = {
    {'A', f1_key}, {'B', f2_key}, {'C', f3_key}, {'D', f4_key}, {'E', f5_key},
};

// In application keypad mode the numeric keypad sends "ESC O X": these are
// the characters its keys carry.
struct keypad_key {
    char final_byte;
    int character;
};
constexpr keypad_key keypad_keys[] = {
    {'M', 13},  {'X', '='}, {'j', '*'}, {'k', '+'}, {'l', ','}, {'m', '-'}, {'n', '.'}, {'o', '/'},
    {'p', '0'}, {'q', '1'}, {'r', '2'}, {'s', '3'}, {'t', '4'}, {'u', '5'}, {'v', '6'}, {'w', '7'},
    {'x', '8'}, {'y', '9'},
};

// "ESC c" is Alt+c on terminals that send Meta as ESC: the PC code of Alt
// with that key. Upper and lower case letters share their key. Enter (CR, or
// LF as some keypads send it), Backspace (DEL or BS), Esc and Tab have codes
// of their own with Alt.
struct alt_key {
    char character;
    int code;
};
constexpr alt_key alt_keys[] = {
    {'q', 16}, {'w', 17}, {'e', 18}, {'r', 19}, {'t', 20}, {'y', 21}, {'u', 22}, {'i', 23}, {'o', 24},
    {'p', 25}, {'a', 30}, {'s', 31}, {'d', 32}, {'f', 33}, {'g', 34}, {'h', 35}, {'j', 36}, {'k', 37},
    {'l', 38}, {'z', 44}, {'x', 45}, {'c', 46}, {'v', 47}, {'b', 48}, {'n', 49}, {'m', 50}, {'1', 120},
    {'2', 121}, {'3', 122}, {'4', 123}, {'5', 124}, {'6', 125}, {'7', 126}, {'8', 127}, {'9', 128},
    {'0', 129}, {'-', 130}, {'=', 131}, {'\t', 165}, {'\r', 28}, {'\n', 28}, {'\x7f', 14}, {'\b', 14},
    {'\x1b', alt_escape_code},
};

// Keys whose character the modifiers change other than by case, reported by
// "ESC [ 27 ; m ; c ~" or "ESC [ c ; m u": what the PC keyboard gives.
// Ctrl+Enter is LF there, Ctrl+Backspace DEL; Backspace is reported as DEL
// (or BS) and gives 8, as on the PC.
struct character_key {
    int character;
    pc_key plain, shift, ctrl, alt;
};
constexpr character_key character_keys[] = {
    {'\r', {13, 0}, {13, 0}, {10, 0}, two_codes(28)},
    {'\t', {9, 0}, two_codes(15), two_codes(148), two_codes(165)},
    {0x1B, {27, 0}, {27, 0}, {27, 0}, two_codes(alt_escape_code)},
    {0x7F, {8, 0}, {8, 0}, {127, 0}, two_codes(14)},
    {0x08, {8, 0}, {8, 0}, {127, 0}, two_codes(14)},
};

// Ctrl with a character that is not a letter: the control character the PC
// keyboard gives (Ctrl with a letter is the letter's number, 1 to 26).
struct control_character {
    char character;
    int control;
};
constexpr control_character control_characters[] = {
    {'[', 27}, {'\\', 28}, {']', 29}, {'6', 30}, {'^', 30}, {'-', 31}, {'_', 31},
};

// The modifier parameter m of xterm (and kitty): m - 1 is a bit set, 1 Shift,
// 2 Alt, 4 Ctrl; the higher bits (Meta, Super, lock keys) are not PC
// modifiers and are ignored. An ESC before the sequence holds Alt too. Alt
// wins over Ctrl, Ctrl over Shift.
constexpr int shift_bit = 1;
constexpr int alt_bit = 2;
constexpr int ctrl_bit = 4;

int modifier_bits(int modifier, bool alt_held) { return ((modifier - 1) & 7) | (alt_held ? alt_bit : 0); }

template <typename codes_type>
codes_type with_modifiers(int bits, codes_type plain, codes_type shift, codes_type ctrl, codes_type alt) {
    if (bits & alt_bit) return alt;
    if (bits & ctrl_bit) return ctrl;
    if (bits & shift_bit) return shift;
    return plain;
}

int code_with_modifier(const pc_codes& codes, int bits) {
    return with_modifiers(bits, codes.plain, codes.shift, codes.ctrl, codes.alt);
}

void push_character(key_decoder& decoder, int character) { decoder.codes.push_back(character); }

void push_extended(key_decoder& decoder, int code) {
    decoder.codes.push_back(0);
    decoder.codes.push_back(code);
}

void push_key(key_decoder& decoder, pc_key key) {
    if (key.character != 0) push_character(decoder, key.character);
    else push_extended(decoder, key.extended);
}

// The numbers of "n;m": empty fields count as absent (no value). Anything
// but digits and ";" (private markers, intermediates, kitty's ":" fields)
// makes no key.
std::optional<std::vector<int>> parse_numbers(std::string_view parameters) {
    std::vector<int> numbers;
    int value = 0;
    bool has_value = false;
    for (char c : parameters) {
        if (c >= '0' && c <= '9') {
            if (value > 9999) return std::nullopt;
            value = value * 10 + (c - '0');
            has_value = true;
        } else if (c == ';') {
            numbers.push_back(has_value ? value : 1);
            value = 0;
            has_value = false;
        } else {
            return std::nullopt;
        }
    }
    if (has_value || !numbers.empty()) numbers.push_back(has_value ? value : 1);
    return numbers;
}

bool valid_modifier(int modifier) { return modifier >= 1 && modifier <= 16; }
bool valid_character_modifier(int modifier) { return modifier >= 1 && modifier <= 256; }  // kitty's lock bits

// xterm marks its modified keys with ">" before the numbers when asked to
// (modifyCursorKeys 3): "ESC [ > 1 ; m A" is "ESC [ 1 ; m A".
std::string_view without_private_marker(std::string_view parameters) {
    if (!parameters.empty() && parameters.front() == '>') parameters.remove_prefix(1);
    return parameters;
}

const pc_codes* find_letter_key(const letter_key* begin, const letter_key* end, char final_byte) {
    for (const letter_key* key = begin; key != end; ++key) {
        if (key->final_byte == final_byte) return &key->codes;
    }
    return nullptr;
}

const pc_codes* find_numbered_key(int number) {
    for (const numbered_key& key : numbered_keys) {
        if (key.number == number) return &key.codes;
    }
    return nullptr;
}

// The modifier of a letter sequence: none, "1;m", or (old xterm) "m".
std::optional<int> letter_modifier(const std::vector<int>& numbers) {
    if (numbers.empty()) return 1;
    if (numbers.size() == 1) return numbers[0];
    if (numbers.size() == 2 && numbers[0] == 1) return numbers[1];
    return std::nullopt;
}

// Alt with a character, as "ESC c" gives it.
pc_key alt_with(int character) {
    if (character >= 'A' && character <= 'Z') character += 'a' - 'A';
    for (const alt_key& key : alt_keys) {
        if (key.character == character) return two_codes(key.code);
    }
    return unknown_key;
}

// The character c with the modifier bits, as the PC keyboard makes it: Shift
// folds into the character (kitty reports the key's own character, xterm the
// shifted one), Ctrl makes the control character, Alt gives the Alt code.
// No key gives what is not ASCII here (kitty's private-use function keys,
// characters beyond ASCII, whose bytes the decoder cannot know).
pc_key character_with_modifiers(int character, int bits) {
    for (const character_key& key : character_keys) {
        if (key.character == character) return with_modifiers(bits, key.plain, key.shift, key.ctrl, key.alt);
    }
    if (character < 0x20 || character > 0x7E) return unknown_key;
    const bool lower_case = character >= 'a' && character <= 'z';
    const bool upper_case = character >= 'A' && character <= 'Z';
    if (bits & alt_bit) return alt_with(character);
    if (bits & ctrl_bit) {
        if (lower_case || upper_case) return {character & 0x1F, 0};
        for (const control_character& key : control_characters) {
            if (key.character == character) return {key.control, 0};
        }
        return unknown_key;
    }
    if ((bits & shift_bit) && lower_case) return {character - 'a' + 'A', 0};
    return {character, 0};
}

std::optional<pc_key> decode_letter(std::string_view parameters, char final_byte, bool is_ss3, bool alt_held) {
    const pc_codes* codes = find_letter_key(std::begin(letter_keys), std::end(letter_keys), final_byte);
    int implied_bits = 0;
    if (codes == nullptr) {
        codes = find_letter_key(std::begin(rxvt_arrow_keys), std::end(rxvt_arrow_keys), final_byte);
        implied_bits = is_ss3 ? ctrl_bit : shift_bit;
    }
    if (codes == nullptr || (is_ss3 && final_byte == 'Z')) return std::nullopt;
    std::optional<std::vector<int>> numbers = parse_numbers(without_private_marker(parameters));
    if (!numbers) return std::nullopt;
    std::optional<int> modifier = letter_modifier(*numbers);
    if (!modifier || !valid_modifier(*modifier)) return std::nullopt;
    return two_codes(code_with_modifier(*codes, modifier_bits(*modifier, alt_held) | implied_bits));
}

// "ESC [ n ~" and "ESC [ n ; m ~"; rxvt ends Shift, Ctrl and Ctrl+Shift
// variants with "$", "^" and "@" instead of "~". xterm's modifyOtherKeys
// sends a character with modifiers as "ESC [ 27 ; m ; c ~".
std::optional<pc_key> decode_numbered(std::string_view parameters, char final_byte, bool alt_held) {
    std::optional<std::vector<int>> numbers = parse_numbers(without_private_marker(parameters));
    if (!numbers || numbers->empty()) return std::nullopt;
    if (numbers->size() == 3 && (*numbers)[0] == 27 && final_byte == '~') {
        if (!valid_character_modifier((*numbers)[1])) return std::nullopt;
        return character_with_modifiers((*numbers)[2], modifier_bits((*numbers)[1], alt_held));
    }
    if (numbers->size() > 2) return std::nullopt;
    const pc_codes* codes = find_numbered_key((*numbers)[0]);
    if (codes == nullptr) return std::nullopt;
    int modifier = numbers->size() == 2 ? (*numbers)[1] : 1;
    if (final_byte != '~') {
        if (numbers->size() == 2) return std::nullopt;
        modifier = final_byte == '$' ? 2 : final_byte == '^' ? 5 : 6;
    }
    if (!valid_modifier(modifier)) return std::nullopt;
    return two_codes(code_with_modifier(*codes, modifier_bits(modifier, alt_held)));
}

// kitty's keyboard protocol, and xterm's modifyOtherKeys with formatOtherKeys
// 1: "ESC [ c u" and "ESC [ c ; m u", the character c with modifiers.
std::optional<pc_key> decode_character_report(std::string_view parameters, bool alt_held) {
    std::optional<std::vector<int>> numbers = parse_numbers(parameters);
    if (!numbers || numbers->empty() || numbers->size() > 2) return std::nullopt;
    const int modifier = numbers->size() == 2 ? (*numbers)[1] : 1;
    if (!valid_character_modifier(modifier)) return std::nullopt;
    return character_with_modifiers((*numbers)[0], modifier_bits(modifier, alt_held));
}

bool is_numbered_final(char final_byte) {
    return final_byte == '~' || final_byte == '$' || final_byte == '^' || final_byte == '@';
}

std::optional<pc_key> decode_csi(const key_decoder& decoder, char final_byte) {
    if (final_byte == 'u') return decode_character_report(decoder.parameters, decoder.alt_held);
    if (is_numbered_final(final_byte)) return decode_numbered(decoder.parameters, final_byte, decoder.alt_held);
    return decode_letter(decoder.parameters, final_byte, false, decoder.alt_held);
}

std::optional<pc_key> decode_ss3(const key_decoder& decoder, char final_byte) {
    if (decoder.parameters.empty()) {
        for (const keypad_key& key : keypad_keys) {
            if (key.final_byte != final_byte) continue;
            return decoder.alt_held ? alt_with(key.character) : pc_key{key.character, 0};
        }
    }
    return decode_letter(decoder.parameters, final_byte, true, decoder.alt_held);
}

std::optional<pc_key> decode_linux_function_key(const key_decoder& decoder, char final_byte) {
    const pc_codes* codes =
        find_letter_key(std::begin(linux_function_keys), std::end(linux_function_keys), final_byte);
    if (codes == nullptr) return std::nullopt;
    return two_codes(decoder.alt_held ? codes->alt : codes->plain);
}

// The key of a finished or broken sequence; nothing when its ESC already
// was the Esc key, so that one key press stays one key.
void push_sequence_key(key_decoder& decoder, pc_key key) {
    if (!decoder.escape_given) push_key(decoder, key);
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
    } else if (byte == delete_byte) {
        push_character(decoder, backspace_code);  // Backspace on most terminals, 8 as on the PC
    } else if (byte == line_feed_byte) {
        // Keypad Enter on some terminals (alacritty), Ctrl+J and Ctrl+Enter on
        // others: the bare byte cannot say which, and Enter is the key meant.
        push_character(decoder, enter_code);
    } else if (byte == 0) {
        // Ctrl+Space or Ctrl+@. As a character, 0 would read as the first of
        // two codes and swallow the next key: it is a key no menu acts on.
        push_extended(decoder, unknown_key_code);
    } else {
        push_character(decoder, static_cast<signed char>(byte));  // bytes 0x80 and above are negative
    }
}

bool starts_sequence(unsigned char byte) { return byte == '[' || byte == 'O'; }
decoder_state sequence_state(unsigned char byte) { return byte == '[' ? decoder_state::csi : decoder_state::ss3; }

void decode_after_escape(key_decoder& decoder, unsigned char byte) {
    if (starts_sequence(byte)) {
        start_sequence(decoder, sequence_state(byte), false, false);
    } else if (byte == escape_byte) {
        decoder.state = decoder_state::escape_twice;
    } else if (byte >= 0x80) {
        // Alt with a character beyond ASCII has no PC code: the character
        // comes as typed, and the menus take all its bytes as one key.
        decode_ground(decoder, byte);
    } else {
        decoder.state = decoder_state::ground;
        push_key(decoder, alt_with(byte));
    }
}

// "ESC ESC": rxvt's Alt before a whole sequence, or Alt+Esc.
void decode_after_escape_twice(key_decoder& decoder, unsigned char byte) {
    if (starts_sequence(byte)) return start_sequence(decoder, sequence_state(byte), true, false);
    push_extended(decoder, alt_escape_code);
    decode_ground(decoder, byte);
}

void finish_sequence(key_decoder& decoder, char final_byte) {
    std::optional<pc_key> key = decoder.state == decoder_state::csi   ? decode_csi(decoder, final_byte)
                                : decoder.state == decoder_state::ss3 ? decode_ss3(decoder, final_byte)
                                                                      : decode_linux_function_key(decoder, final_byte);
    push_sequence_key(decoder, key.value_or(unknown_key));
    decoder.state = decoder_state::ground;
}

// "$" counts as a final byte, not an intermediate: rxvt ends its Shift variants with it.
bool is_parameter_byte(unsigned char byte) { return byte >= 0x20 && byte <= 0x3F && byte != '$'; }
bool is_final_byte(unsigned char byte) { return (byte >= 0x40 && byte <= 0x7E) || byte == '$'; }

}  // namespace

void decode_key_byte(key_decoder& decoder, unsigned char byte) {
    switch (decoder.state) {
    case decoder_state::ground:
        return decode_ground(decoder, byte);
    case decoder_state::escape:
        return decode_after_escape(decoder, byte);
    case decoder_state::escape_twice:
        return decode_after_escape_twice(decoder, byte);
    case decoder_state::escape_timed_out:
        // A link that stalls after the ESC of "ESC O Q" (F2) must not make
        // "O" and "Q" keys of their own: "[" or "O" may begin the rest.
        if (starts_sequence(byte)) {
            decoder.state = byte == '[' ? decoder_state::split_csi : decoder_state::split_ss3;
            return;
        }
        return decode_ground(decoder, byte);
    case decoder_state::split_csi:
    case decoder_state::split_ss3:
        // Its next byte came at once: the rest of the sequence, whose Esc
        // the user has seen already.
        start_sequence(decoder, decoder.state == decoder_state::split_csi ? decoder_state::csi : decoder_state::ss3,
                       false, true);
        return decode_key_byte(decoder, byte);
    case decoder_state::csi:
        if (decoder.parameters.empty() && byte == '[') {
            decoder.state = decoder_state::linux_function_key;
            return;
        }
        [[fallthrough]];
    case decoder_state::ss3:
        if (is_parameter_byte(byte)) {
            // An overlong sequence is still read to its end, and is then no key.
            decoder.parameters += decoder.parameters.size() < longest_parameters ? static_cast<char>(byte) : '\x7f';
            return;
        }
        [[fallthrough]];
    case decoder_state::linux_function_key:
        if (is_final_byte(byte)) return finish_sequence(decoder, static_cast<char>(byte));
        // A sequence broken off by a control byte or a high byte: what came is
        // one unknown key, and the byte counts on its own.
        push_sequence_key(decoder, unknown_key);
        return decode_ground(decoder, byte);
    }
}

void decode_key_pause(key_decoder& decoder, int elapsed_ms) {
    if (elapsed_ms < escape_timeout_ms) return;
    switch (decoder.state) {
    case decoder_state::escape:
        push_character(decoder, escape_code);
        decoder.state = decoder_state::escape_timed_out;
        return;
    case decoder_state::escape_twice:
        push_extended(decoder, alt_escape_code);
        decoder.state = decoder_state::escape_timed_out;
        return;
    case decoder_state::split_csi:
    case decoder_state::split_ss3:
        // Typed by hand after the Esc key: the character itself.
        push_character(decoder, decoder.state == decoder_state::split_csi ? '[' : 'O');
        decoder.state = decoder_state::ground;
        return;
    default:
        return;
    }
}

bool escape_pending(const key_decoder& decoder) {
    return decoder.state == decoder_state::escape || decoder.state == decoder_state::escape_twice ||
           decoder.state == decoder_state::split_csi || decoder.state == decoder_state::split_ss3;
}

bool lone_escape_pending(const key_decoder& decoder) { return decoder.state == decoder_state::escape; }

bool take_key_code(key_decoder& decoder, int& code) {
    if (decoder.codes.empty()) return false;
    code = decoder.codes.front();
    decoder.codes.pop_front();
    return true;
}
