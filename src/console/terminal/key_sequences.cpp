#include "console/terminal/key_sequences.h"

#include <cstddef>
#include <iterator>
#include <optional>
#include <string>

namespace {

constexpr int escape_byte = 0x1B;
constexpr int delete_byte = 0x7F;
constexpr int line_feed_byte = 0x0A;

// "ESC [ Z" is Tab with Shift, and with other modifiers as well.
constexpr pc_key_forms back_tab_key{tab_key.shift, tab_key.shift, tab_key.ctrl, tab_key.alt};

// Sequences ending in a letter: "ESC [ X", "ESC O X", and with modifiers
// "ESC [ 1 ; m X". Arrows come as CSI normally and as SS3 in application
// cursor mode; xterm sends F1-F4 as SS3 P-S, and as CSI P-S with modifiers,
// the kitty keyboard protocol as CSI P, Q and S.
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
// as 11-14, the kitty protocol F3 as 13. The gaps at 16 and 22 are historical.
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

// The kitty protocol names keys without a character of their own by code
// points of the private use area. The keypad's keys with a character come
// first (57399 to 57416: digits, ". / * - +", Enter, "=", the separator),
// then its cursor keys (57417 to 57426); every other one (keypad Begin,
// F13 to F35, media keys, lock and modifier keys alone) is a key without a
// PC code, which gives nothing, as on the PC.
constexpr int kitty_keypad_first = 57399;
constexpr std::string_view kitty_keypad_characters = "0123456789./*-+\r=,";
constexpr int kitty_keypad_cursor_first = 57417;
constexpr pc_key_forms kitty_keypad_cursor_keys[] = {
    left_key, right_key, up_key, down_key, page_up_key, page_down_key, home_key, end_key, insert_key, delete_key,
};
constexpr int private_use_first = 0xE000;
constexpr int private_use_last = 0xF8FF;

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

// The parameters of a sequence as fields separated by ";", each of
// sub-fields separated by ":" (the kitty protocol's alternate keys, event
// types and text). An empty one is 0, as an omitted parameter is. Anything
// but digits, ";" and ":" (private markers, intermediates) makes no fields.
using sequence_fields = std::vector<std::vector<int>>;

std::optional<sequence_fields> parse_fields(std::string_view parameters) {
    if (parameters.empty()) return sequence_fields{};
    sequence_fields fields(1, std::vector<int>(1, 0));
    for (char c : parameters) {
        int& value = fields.back().back();
        if (c >= '0' && c <= '9') {
            if (value > 9999999) return std::nullopt;  // beyond every code point
            value = value * 10 + (c - '0');
        } else if (c == ';') {
            fields.emplace_back(1, 0);
        } else if (c == ':') {
            fields.back().push_back(0);
        } else {
            return std::nullopt;
        }
    }
    return fields;
}

bool is_plain_number(const std::vector<int>& field) { return field.size() == 1; }
int sub_field(const std::vector<int>& field, std::size_t index) { return index < field.size() ? field[index] : 0; }

// The modifier field "m" or "m:event" of xterm and the kitty protocol: m - 1
// is a bit set, 1 Shift, 2 Alt, 4 Ctrl, then Meta or Super, Hyper, Meta, 64
// Caps Lock, 128 Num Lock; only Shift, Alt and Ctrl are PC modifiers. The
// event is 1 press, 2 repeat, 3 release. An ESC before the sequence holds Alt too.
struct modifier_field {
    unsigned held = 0;
    bool caps_lock = false;
    bool released = false;
    bool kitty_only = false;  // lock keys or an event: what only the kitty protocol sends
};

std::optional<modifier_field> read_modifier_field(const std::vector<int>& field, bool alt_held) {
    const int modifier = field[0] == 0 ? 1 : field[0];
    const int event = sub_field(field, 1) == 0 ? 1 : field[1];
    if (field.size() > 2 || modifier > 256 || event > 3) return std::nullopt;
    const int bits = modifier - 1;
    modifier_field result;
    if (alt_held || (bits & 2) != 0) result.held |= modifier_alt;
    if ((bits & 1) != 0) result.held |= modifier_shift;
    if ((bits & 4) != 0) result.held |= modifier_ctrl;
    result.caps_lock = (bits & 64) != 0;
    result.released = event == 3;
    result.kitty_only = field.size() == 2 || modifier > 16;
    return result;
}

modifier_field no_modifiers(bool alt_held) { return *read_modifier_field({1}, alt_held); }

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

const pc_key_forms* find_character_key(int character) {
    for (const character_key_row& row : character_keys) {
        if (row.character == character) return &row.key;
    }
    return nullptr;
}

// The modifier field of a letter sequence: none, "1;m", or (old xterm) "m".
std::optional<std::vector<int>> letter_modifier(const sequence_fields& fields) {
    if (fields.empty()) return std::vector<int>{1};
    if (fields.size() == 1 && is_plain_number(fields.front())) return fields.front();
    if (fields.size() == 2 && is_plain_number(fields.front()) && fields.front().front() <= 1) return fields.back();
    return std::nullopt;
}

// The character c with the modifiers, as the PC keyboard makes it: Shift
// folds into the character (kitty reports the key's own character, xterm the
// shifted one), Ctrl makes the control character, Alt gives the Alt code.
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

// Caps Lock turns the case of a letter typed, with Shift or without.
pc_key with_caps_lock(pc_key key) {
    const int c = key.character;
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) key.character = c ^ 0x20;
    return key;
}

std::string utf8_of(int code_point) {
    std::string bytes;
    if (code_point < 0x800) {
        bytes += static_cast<char>(0xC0 | (code_point >> 6));
    } else if (code_point < 0x10000) {
        bytes += static_cast<char>(0xE0 | (code_point >> 12));
        bytes += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
    } else {
        bytes += static_cast<char>(0xF0 | (code_point >> 18));
        bytes += static_cast<char>(0x80 | ((code_point >> 12) & 0x3F));
        bytes += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
    }
    bytes += static_cast<char>(0x80 | (code_point & 0x3F));
    return bytes;
}

// A character named by its code point, as the terminal types it: ASCII as
// itself, one beyond ASCII as its bytes in the terminal's encoding (each
// taken as signed, as a typed one is); a control character, or one the
// encoding lacks, is a key without a PC code.
key_codes typed_character(int code_point, const sequence_context& context) {
    if (code_point >= 0x20 && code_point <= 0x7E) return {code_point};
    const bool beyond_ascii = code_point >= 0xA0 && code_point <= 0x10FFFF &&
                              !(code_point >= 0xD800 && code_point <= 0xDFFF);
    if (!beyond_ascii) return codes_of(unknown_key);
    const std::string utf8 = utf8_of(code_point);
    const std::string bytes = context.encode_text != nullptr ? context.encode_text(utf8) : utf8;
    // A converter that lacks the character gives "?" or nothing.
    if (bytes.empty() || static_cast<unsigned char>(bytes.front()) < 0x80) return codes_of(unknown_key);
    key_codes codes;
    for (char byte : bytes) codes.push_back(static_cast<signed char>(byte));
    return codes;
}

// A key of the kitty protocol's private use area; false for any other code.
bool kitty_functional_key(int code, const modifier_field& modifiers, key_codes& codes) {
    if (code < private_use_first || code > private_use_last) return false;
    const int keypad = code - kitty_keypad_first;
    const int cursor = code - kitty_keypad_cursor_first;
    if (keypad >= 0 && keypad < static_cast<int>(kitty_keypad_characters.size())) {
        codes = codes_of(character_with_modifiers(kitty_keypad_characters[static_cast<std::size_t>(keypad)],
                                                  modifiers.held));
    } else if (cursor >= 0 && cursor < static_cast<int>(std::size(kitty_keypad_cursor_keys))) {
        codes = codes_of(key_with_modifiers(kitty_keypad_cursor_keys[cursor], modifiers.held));
    } else {
        codes.clear();
    }
    return true;
}

// A character report: the key's code, its shifted form and the key it sits
// on in the base layout (0: not told), the modifiers, and the text it types
// (kitty's flag 16; empty: not told).
struct character_report {
    int code = 0;
    int shifted = 0;
    int base = 0;
    modifier_field modifiers;
    std::vector<int> text;
};

key_codes character_report_codes(character_report report, const sequence_context& context) {
    key_codes codes;
    if (kitty_functional_key(report.code, report.modifiers, codes)) return codes;
    const pc_modifier deciding = deciding_modifier(report.modifiers.held);
    const bool typed = deciding == pc_modifier::none || deciding == pc_modifier::shift;
    if (typed && !report.text.empty() && report.text.front() != 0) {
        for (int code_point : report.text) {
            for (int code : typed_character(code_point, context)) codes.push_back(code);
        }
        return codes;
    }
    if (typed && report.shifted != 0 && (report.modifiers.held & modifier_shift) != 0) {
        report.code = report.shifted;  // Shift is in it already
        report.modifiers.held &= ~modifier_shift;
    }
    // Ctrl or Alt with a key of another layout: the PC code of the key it sits on.
    if (!typed && report.base > 0 && report.base < 0x80 && report.code >= 0x80) report.code = report.base;
    // Beyond ASCII no PC code exists: the character, with any modifiers, as "ESC c" gives it.
    if (report.code >= 0x80) return typed_character(report.code, context);
    const pc_key key = character_with_modifiers(report.code, report.modifiers.held);
    return codes_of(typed && report.modifiers.caps_lock ? with_caps_lock(key) : key);
}

// Letter sequences, and st's Delete, "ESC [ P", which the kitty protocol
// sends for F1 and which then is F1.
key_codes decode_letter(std::string_view parameters, char final_byte, bool is_ss3, const sequence_context& context,
                        bool& kitty_protocol) {
    const pc_key_forms* codes = find_letter_key(std::begin(letter_keys), std::end(letter_keys), final_byte);
    unsigned implied = 0;
    if (codes == nullptr) {
        codes = find_letter_key(std::begin(rxvt_arrow_keys), std::end(rxvt_arrow_keys), final_byte);
        implied = is_ss3 ? modifier_ctrl : modifier_shift;
    }
    if (codes == nullptr || (is_ss3 && final_byte == 'Z')) return codes_of(unknown_key);
    if (!is_ss3 && final_byte == 'P' && parameters.empty() && context.csi_p_is_delete) codes = &delete_key;
    const std::optional<sequence_fields> fields = parse_fields(without_private_marker(parameters));
    const std::optional<std::vector<int>> modifier = fields ? letter_modifier(*fields) : std::nullopt;
    const std::optional<modifier_field> modifiers =
        modifier ? read_modifier_field(*modifier, context.alt_held) : std::nullopt;
    if (!modifiers) return codes_of(unknown_key);
    if (modifiers->kitty_only) kitty_protocol = true;
    if (modifiers->released) return {};
    return codes_of(key_with_modifiers(*codes, modifiers->held | implied));
}

// "ESC [ n ~" and "ESC [ n ; m ~"; rxvt ends Shift, Ctrl and Ctrl+Shift
// variants with "$", "^" and "@" instead of "~". xterm's modifyOtherKeys
// sends a character with modifiers as "ESC [ 27 ; m ; c ~".
key_codes decode_numbered(std::string_view parameters, char final_byte, const sequence_context& context,
                          bool& kitty_protocol) {
    const std::optional<sequence_fields> fields = parse_fields(without_private_marker(parameters));
    if (!fields || fields->empty() || !is_plain_number((*fields)[0])) return codes_of(unknown_key);
    const int number = (*fields)[0][0];
    if (fields->size() == 3 && number == 27 && final_byte == '~' && is_plain_number((*fields)[2])) {
        const std::optional<modifier_field> modifiers = read_modifier_field((*fields)[1], context.alt_held);
        if (!modifiers) return codes_of(unknown_key);
        return character_report_codes({(*fields)[2][0], 0, 0, *modifiers, {}}, context);
    }
    const pc_key_forms* codes = find_numbered_key(number);
    if (codes == nullptr || fields->size() > 2) return codes_of(unknown_key);
    std::optional<modifier_field> modifiers =
        fields->size() == 2 ? read_modifier_field((*fields)[1], context.alt_held) : no_modifiers(context.alt_held);
    if (!modifiers) return codes_of(unknown_key);
    if (final_byte != '~') {
        if (fields->size() == 2) return codes_of(unknown_key);
        modifiers->held |= final_byte == '$'   ? modifier_shift
                           : final_byte == '^' ? modifier_ctrl
                                               : modifier_ctrl | modifier_shift;
    }
    if (modifiers->kitty_only) kitty_protocol = true;
    if (modifiers->released) return {};
    return codes_of(key_with_modifiers(*codes, modifiers->held));
}

// kitty's keyboard protocol, and xterm's modifyOtherKeys with formatOtherKeys
// 1: "ESC [ c u", "ESC [ c ; m u", and from kitty with its flags
// "ESC [ c : shifted : base ; m : event ; text u".
key_codes decode_character_report(std::string_view parameters, const sequence_context& context) {
    const std::optional<sequence_fields> fields = parse_fields(parameters);
    if (!fields || fields->empty() || fields->size() > 3 || (*fields)[0].size() > 3) return codes_of(unknown_key);
    const std::vector<int>& key = (*fields)[0];
    const std::optional<modifier_field> modifiers =
        fields->size() >= 2 ? read_modifier_field((*fields)[1], context.alt_held) : no_modifiers(context.alt_held);
    if (!modifiers) return codes_of(unknown_key);
    if (modifiers->released) return {};
    character_report report{key[0], sub_field(key, 1), sub_field(key, 2), *modifiers, {}};
    if (fields->size() == 3) report.text = (*fields)[2];
    return character_report_codes(report, context);
}

bool is_numbered_final(char final_byte) {
    return final_byte == '~' || final_byte == '$' || final_byte == '^' || final_byte == '@';
}

}  // namespace

key_codes codes_of(pc_key key) {
    if (key.character != 0) return {key.character};
    return {two_code_prefix, key.extended};
}

// Upper and lower case letters share their key; LF is Enter, as some keypads send it.
pc_key alt_with(int character) {
    if (character == line_feed_byte) character = enter_character;
    if (const pc_key_forms* key = find_character_key(character)) return key->alt;
    if (character >= 'a' && character <= 'z') character -= 'a' - 'A';
    const int code = character > 0 && character < 0x80 ? alt_code(static_cast<char>(character)) : 0;
    return code != 0 ? two_code_key(code) : unknown_key;
}

key_codes csi_key_codes(std::string_view parameters, char final_byte, const sequence_context& context,
                        bool& kitty_protocol) {
    if (final_byte == 'u') {
        kitty_protocol = true;
        return decode_character_report(parameters, context);
    }
    if (is_numbered_final(final_byte)) return decode_numbered(parameters, final_byte, context, kitty_protocol);
    return decode_letter(parameters, final_byte, false, context, kitty_protocol);
}

key_codes ss3_key_codes(std::string_view parameters, char final_byte, const sequence_context& context) {
    if (parameters.empty()) {
        for (const keypad_key& key : keypad_keys) {
            if (key.final_byte != final_byte) continue;
            return codes_of(context.alt_held ? alt_with(key.character) : character_key(key.character));
        }
    }
    bool kitty_protocol = false;  // the kitty protocol sends no SS3
    return decode_letter(parameters, final_byte, true, context, kitty_protocol);
}

key_codes linux_function_key_codes(char final_byte, const sequence_context& context) {
    const pc_key_forms* codes =
        find_letter_key(std::begin(linux_function_keys), std::end(linux_function_keys), final_byte);
    if (codes == nullptr) return codes_of(unknown_key);
    return codes_of(key_with_modifiers(*codes, context.alt_held ? modifier_alt : 0));
}

bool names_st(std::string_view term) { return term == "st" || term.substr(0, 3) == "st-"; }
