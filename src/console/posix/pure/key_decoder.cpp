#include "console/posix/pure/key_decoder.h"

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "console/pc_keyboard.h"

namespace {

constexpr unsigned char escape_byte = 0x1B;
constexpr unsigned char delete_byte = 0x7F;
constexpr unsigned char line_feed_byte = 0x0A;
constexpr std::size_t longest_parameters = 32;  // more is no key, only noise

constexpr pc_key unknown_key = two_code_key(unknown_key_code);

// "ESC [ Z" is Tab with Shift, and with other modifiers as well.
constexpr pc_key_forms back_tab_key{tab_key.shift, tab_key.shift, tab_key.ctrl, tab_key.alt};

// Sequences ending in a letter: "ESC [ X", "ESC O X", and with modifiers
// "ESC [ 1 ; m X". Arrows come as CSI normally and as SS3 in application
// cursor mode; xterm sends F1-F4 as SS3 P-S, and as CSI P-S with modifiers.
struct letter_key {
    char final_byte;
    pc_key_forms codes;
};
constexpr letter_key letter_keys[] = {
    {'A', up_key},           {'B', down_key},         {'C', right_key},        {'D', left_key},
    {'H', home_key},         {'F', end_key},          {'P', function_keys[0]}, {'Q', function_keys[1]},
    {'R', function_keys[2]}, {'S', function_keys[3]}, {'Z', back_tab_key},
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
    pc_key_forms codes;
};
constexpr numbered_key numbered_keys[] = {
    {1, home_key},          {2, insert_key},        {3, delete_key},        {4, end_key},
    {5, page_up_key},       {6, page_down_key},     {7, home_key},          {8, end_key},
    {11, function_keys[0]}, {12, function_keys[1]}, {13, function_keys[2]}, {14, function_keys[3]},
    {15, function_keys[4]}, {17, function_keys[5]}, {18, function_keys[6]}, {19, function_keys[7]},
    {20, function_keys[8]}, {21, function_keys[9]}, {23, function_keys[10]}, {24, function_keys[11]},
};

// The Linux console sends F1-F5 as "ESC [ [ A" to "ESC [ [ E".
constexpr letter_key linux_function_keys[] = {
    {'A', function_keys[0]}, {'B', function_keys[1]}, {'C', function_keys[2]},
    {'D', function_keys[3]}, {'E', function_keys[4]},
};

// In application keypad mode the numeric keypad sends "ESC O X": these are
// the characters its keys carry.
struct keypad_key {
    char final_byte;
    int character;
};
constexpr keypad_key keypad_keys[] = {
    {'M', enter_character}, {'X', '='}, {'j', '*'}, {'k', '+'}, {'l', ','}, {'m', '-'}, {'n', '.'}, {'o', '/'},
    {'p', '0'}, {'q', '1'}, {'r', '2'}, {'s', '3'}, {'t', '4'}, {'u', '5'}, {'v', '6'}, {'w', '7'},
    {'x', '8'}, {'y', '9'},
};

// Keys whose character the modifiers change other than by case, by the
// characters terminals send for them. Backspace comes as DEL or BS and gives
// 8, as on the PC. "ESC [ 27 ; m ; c ~" and "ESC [ c ; m u" report them with
// modifiers; "ESC c" is Alt with them.
struct character_key_row {
    int character;
    pc_key_forms key;
};
constexpr character_key_row character_keys[] = {
    {'\r', enter_key}, {'\t', tab_key}, {escape_byte, escape_key}, {delete_byte, backspace_key}, {'\b', backspace_key},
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
// modifiers and are ignored. An ESC before the sequence holds Alt too.
unsigned held_modifiers(int modifier, bool alt_held) {
    const int bits = modifier - 1;
    unsigned held = alt_held ? key_alt : 0;
    if ((bits & 1) != 0) held |= key_shift;
    if ((bits & 2) != 0) held |= key_alt;
    if ((bits & 4) != 0) held |= key_ctrl;
    return held;
}

void push_character(key_decoder& decoder, int character) { decoder.codes.push_back(character); }

void push_extended(key_decoder& decoder, int code) {
    decoder.codes.push_back(two_code_prefix);
    decoder.codes.push_back(code);
}

void push_key(key_decoder& decoder, pc_key key) {
    if (key.character != 0) push_character(decoder, key.character);
    else push_extended(decoder, key.extended);
}

// The numbers of "n;m": an empty field is 1, as an omitted parameter is
// ("ESC [ ; 5 A" is "ESC [ 1 ; 5 A"). Anything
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

const pc_key_forms* find_letter_key(const letter_key* begin, const letter_key* end, char final_byte) {
    for (const letter_key* key = begin; key != end; ++key) {
        if (key->final_byte == final_byte) return &key->codes;
    }
    return nullptr;
}

const pc_key_forms* find_numbered_key(int number) {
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

const pc_key_forms* find_character_key(int character) {
    for (const character_key_row& row : character_keys) {
        if (row.character == character) return &row.key;
    }
    return nullptr;
}

// Alt with a character, as "ESC c" gives it (terminals that send Meta as
// ESC): the PC code of Alt with that key. Upper and lower case letters share
// their key; LF is Enter, as some keypads send it.
pc_key alt_with(int character) {
    if (character == line_feed_byte) character = enter_character;
    if (const pc_key_forms* key = find_character_key(character)) return key->alt;
    if (character >= 'a' && character <= 'z') character -= 'a' - 'A';
    const int code = character > 0 && character < 0x80 ? alt_code(static_cast<char>(character)) : 0;
    return code != 0 ? two_code_key(code) : unknown_key;
}

// The character c with the modifiers, as the PC keyboard makes it: Shift
// folds into the character (kitty reports the key's own character, xterm the
// shifted one), Ctrl makes the control character, Alt gives the Alt code.
// No key gives what is not ASCII here (kitty's private-use function keys,
// characters beyond ASCII, whose bytes the decoder cannot know).
pc_key character_with_modifiers(int character, unsigned modifiers) {
    if (const pc_key_forms* key = find_character_key(character)) return key_with_modifiers(*key, modifiers);
    if (character < 0x20 || character > 0x7E) return unknown_key;
    const bool lower_case = character >= 'a' && character <= 'z';
    const bool upper_case = character >= 'A' && character <= 'Z';
    switch (deciding_modifier(modifiers)) {
    case pc_modifier::alt:
        return alt_with(character);
    case pc_modifier::ctrl:
        if (lower_case || upper_case) return character_key(character & 0x1F);
        for (const control_character& key : control_characters) {
            if (key.character == character) return character_key(key.control);
        }
        return unknown_key;
    case pc_modifier::shift:
        if (lower_case) return character_key(character - 'a' + 'A');
        break;
    case pc_modifier::none:
        break;
    }
    return character_key(character);
}

std::optional<pc_key> decode_letter(std::string_view parameters, char final_byte, bool is_ss3, bool alt_held) {
    const pc_key_forms* codes = find_letter_key(std::begin(letter_keys), std::end(letter_keys), final_byte);
    unsigned implied = 0;
    if (codes == nullptr) {
        codes = find_letter_key(std::begin(rxvt_arrow_keys), std::end(rxvt_arrow_keys), final_byte);
        implied = is_ss3 ? key_ctrl : key_shift;
    }
    if (codes == nullptr || (is_ss3 && final_byte == 'Z')) return std::nullopt;
    std::optional<std::vector<int>> numbers = parse_numbers(without_private_marker(parameters));
    if (!numbers) return std::nullopt;
    std::optional<int> modifier = letter_modifier(*numbers);
    if (!modifier || !valid_modifier(*modifier)) return std::nullopt;
    return key_with_modifiers(*codes, held_modifiers(*modifier, alt_held) | implied);
}

// "ESC [ n ~" and "ESC [ n ; m ~"; rxvt ends Shift, Ctrl and Ctrl+Shift
// variants with "$", "^" and "@" instead of "~". xterm's modifyOtherKeys
// sends a character with modifiers as "ESC [ 27 ; m ; c ~".
std::optional<pc_key> decode_numbered(std::string_view parameters, char final_byte, bool alt_held) {
    std::optional<std::vector<int>> numbers = parse_numbers(without_private_marker(parameters));
    if (!numbers || numbers->empty()) return std::nullopt;
    if (numbers->size() == 3 && (*numbers)[0] == 27 && final_byte == '~') {
        if (!valid_character_modifier((*numbers)[1])) return std::nullopt;
        return character_with_modifiers((*numbers)[2], held_modifiers((*numbers)[1], alt_held));
    }
    if (numbers->size() > 2) return std::nullopt;
    const pc_key_forms* codes = find_numbered_key((*numbers)[0]);
    if (codes == nullptr) return std::nullopt;
    int modifier = numbers->size() == 2 ? (*numbers)[1] : 1;
    if (final_byte != '~') {
        if (numbers->size() == 2) return std::nullopt;
        modifier = final_byte == '$' ? 2 : final_byte == '^' ? 5 : 6;
    }
    if (!valid_modifier(modifier)) return std::nullopt;
    return key_with_modifiers(*codes, held_modifiers(modifier, alt_held));
}

// kitty's keyboard protocol, and xterm's modifyOtherKeys with formatOtherKeys
// 1: "ESC [ c u" and "ESC [ c ; m u", the character c with modifiers.
std::optional<pc_key> decode_character_report(std::string_view parameters, bool alt_held) {
    std::optional<std::vector<int>> numbers = parse_numbers(parameters);
    if (!numbers || numbers->empty() || numbers->size() > 2) return std::nullopt;
    const int modifier = numbers->size() == 2 ? (*numbers)[1] : 1;
    if (!valid_character_modifier(modifier)) return std::nullopt;
    return character_with_modifiers((*numbers)[0], held_modifiers(modifier, alt_held));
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
            return decoder.alt_held ? alt_with(key.character) : character_key(key.character);
        }
    }
    return decode_letter(decoder.parameters, final_byte, true, decoder.alt_held);
}

std::optional<pc_key> decode_linux_function_key(const key_decoder& decoder, char final_byte) {
    const pc_key_forms* codes =
        find_letter_key(std::begin(linux_function_keys), std::end(linux_function_keys), final_byte);
    if (codes == nullptr) return std::nullopt;
    return key_with_modifiers(*codes, decoder.alt_held ? key_alt : 0);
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
        push_character(decoder, backspace_character);  // Backspace on most terminals, 8 as on the PC
    } else if (byte == line_feed_byte) {
        // Keypad Enter on some terminals (alacritty), Ctrl+J and Ctrl+Enter on
        // others: the bare byte cannot say which, and Enter is the key meant.
        push_character(decoder, enter_character);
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
    push_key(decoder, escape_key.alt);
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
        push_character(decoder, escape_character);
        decoder.state = decoder_state::escape_timed_out;
        return;
    case decoder_state::escape_twice:
        push_key(decoder, escape_key.alt);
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
