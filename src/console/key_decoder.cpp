#include "console/key_decoder.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace {

constexpr unsigned char escape_byte = 0x1B;
constexpr unsigned char delete_byte = 0x7F;
constexpr int backspace_code = 8;
constexpr int escape_code = 27;
constexpr std::size_t longest_parameters = 32;  // more is no key, only noise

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
// with that key. Upper and lower case letters share their key.
struct alt_key {
    char character;
    int code;
};
constexpr alt_key alt_keys[] = {
    {'q', 16}, {'w', 17}, {'e', 18}, {'r', 19}, {'t', 20}, {'y', 21}, {'u', 22}, {'i', 23}, {'o', 24},
    {'p', 25}, {'a', 30}, {'s', 31}, {'d', 32}, {'f', 33}, {'g', 34}, {'h', 35}, {'j', 36}, {'k', 37},
    {'l', 38}, {'z', 44}, {'x', 45}, {'c', 46}, {'v', 47}, {'b', 48}, {'n', 49}, {'m', 50}, {'1', 120},
    {'2', 121}, {'3', 122}, {'4', 123}, {'5', 124}, {'6', 125}, {'7', 126}, {'8', 127}, {'9', 128},
    {'0', 129}, {'-', 130}, {'=', 131}, {'\t', 165},
};

// The modifier parameter m of xterm: m - 1 is a bit set, 1 Shift, 2 Alt,
// 4 Ctrl (8, Meta, is not a PC modifier and is ignored). Alt wins over Ctrl,
// Ctrl over Shift.
int code_with_modifier(const pc_codes& codes, int modifier) {
    const int bits = modifier - 1;
    if (bits & 2) return codes.alt;
    if (bits & 4) return codes.ctrl;
    if (bits & 1) return codes.shift;
    return codes.plain;
}

void push_character(key_decoder& decoder, int character) { decoder.codes.push_back(character); }

void push_extended(key_decoder& decoder, int code) {
    decoder.codes.push_back(0);
    decoder.codes.push_back(code);
}

// The numbers of "n;m": empty fields count as absent (no value). Anything
// but digits and ";" (private markers, intermediates) makes no key.
std::optional<std::vector<int>> parse_numbers(const std::string& parameters) {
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

// The modifier of a letter sequence: none, "1;m", or (old xterm SS3) "m".
std::optional<int> letter_modifier(const std::vector<int>& numbers, bool single_number_is_modifier) {
    if (numbers.empty()) return 1;
    if (numbers.size() == 1 && single_number_is_modifier) return numbers[0];
    if (numbers.size() == 2 && numbers[0] == 1) return numbers[1];
    return std::nullopt;
}

std::optional<int> decode_letter(const std::string& parameters, char final_byte, bool is_ss3) {
    const pc_codes* codes = find_letter_key(std::begin(letter_keys), std::end(letter_keys), final_byte);
    if (codes == nullptr || (is_ss3 && final_byte == 'Z')) return std::nullopt;
    std::optional<std::vector<int>> numbers = parse_numbers(parameters);
    if (!numbers) return std::nullopt;
    std::optional<int> modifier = letter_modifier(*numbers, is_ss3);
    if (!modifier || !valid_modifier(*modifier)) return std::nullopt;
    return code_with_modifier(*codes, *modifier);
}

// "ESC [ n ~" and "ESC [ n ; m ~"; rxvt ends Shift, Ctrl and Ctrl+Shift
// variants with "$", "^" and "@" instead of "~".
std::optional<int> decode_numbered(const std::string& parameters, char final_byte) {
    std::optional<std::vector<int>> numbers = parse_numbers(parameters);
    if (!numbers || numbers->empty() || numbers->size() > 2) return std::nullopt;
    const pc_codes* codes = find_numbered_key((*numbers)[0]);
    if (codes == nullptr) return std::nullopt;
    int modifier = numbers->size() == 2 ? (*numbers)[1] : 1;
    if (final_byte != '~') {
        if (numbers->size() == 2) return std::nullopt;
        modifier = final_byte == '$' ? 2 : final_byte == '^' ? 5 : 6;
    }
    if (!valid_modifier(modifier)) return std::nullopt;
    return code_with_modifier(*codes, modifier);
}

bool is_numbered_final(char final_byte) {
    return final_byte == '~' || final_byte == '$' || final_byte == '^' || final_byte == '@';
}

void finish_csi(key_decoder& decoder, char final_byte) {
    std::optional<int> code = is_numbered_final(final_byte) ? decode_numbered(decoder.parameters, final_byte)
                                                            : decode_letter(decoder.parameters, final_byte, false);
    push_extended(decoder, code.value_or(unknown_key_code));
}

void finish_ss3(key_decoder& decoder, char final_byte) {
    if (decoder.parameters.empty()) {
        for (const keypad_key& key : keypad_keys) {
            if (key.final_byte == final_byte) return push_character(decoder, key.character);
        }
    }
    push_extended(decoder, decode_letter(decoder.parameters, final_byte, true).value_or(unknown_key_code));
}

void finish_linux_function_key(key_decoder& decoder, char final_byte) {
    const pc_codes* codes =
        find_letter_key(std::begin(linux_function_keys), std::end(linux_function_keys), final_byte);
    push_extended(decoder, codes != nullptr ? codes->plain : unknown_key_code);
}

void decode_alt(key_decoder& decoder, unsigned char byte) {
    char character = static_cast<char>(byte >= 'A' && byte <= 'Z' ? byte - 'A' + 'a' : byte);
    for (const alt_key& key : alt_keys) {
        if (key.character == character) return push_extended(decoder, key.code);
    }
    push_extended(decoder, unknown_key_code);
}

void decode_ground(key_decoder& decoder, unsigned char byte) {
    if (byte == escape_byte) {
        decoder.state = decoder_state::escape;
    } else if (byte == delete_byte) {
        push_character(decoder, backspace_code);  // Backspace on most terminals, 8 as on the PC
    } else {
        push_character(decoder, static_cast<signed char>(byte));  // bytes 0x80 and above are negative
    }
}

void decode_after_escape(key_decoder& decoder, unsigned char byte) {
    if (byte == '[' || byte == 'O') {
        decoder.state = byte == '[' ? decoder_state::csi : decoder_state::ss3;
        decoder.parameters.clear();
    } else if (byte == escape_byte) {
        push_character(decoder, escape_code);  // Esc pressed twice: the first was a key
    } else {
        decoder.state = decoder_state::ground;
        decode_alt(decoder, byte);
    }
}

void finish_sequence(key_decoder& decoder, char final_byte) {
    if (decoder.state == decoder_state::csi) finish_csi(decoder, final_byte);
    else if (decoder.state == decoder_state::ss3) finish_ss3(decoder, final_byte);
    else finish_linux_function_key(decoder, final_byte);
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
        push_extended(decoder, unknown_key_code);
        decoder.state = decoder_state::ground;
        return decode_ground(decoder, byte);
    }
}

void decode_key_pause(key_decoder& decoder, int elapsed_ms) {
    if (decoder.state == decoder_state::escape && elapsed_ms >= escape_timeout_ms) {
        decoder.state = decoder_state::ground;
        push_character(decoder, escape_code);
    }
}

bool escape_pending(const key_decoder& decoder) { return decoder.state == decoder_state::escape; }

bool take_key_code(key_decoder& decoder, int& code) {
    if (decoder.codes.empty()) return false;
    code = decoder.codes.front();
    decoder.codes.pop_front();
    return true;
}
