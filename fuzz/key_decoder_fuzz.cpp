// Fuzz target: the key decoder. The first input byte picks one of two runs.
//
// Even: any terminal bytes with any pauses. The rest of the input is pairs
// (pause, byte): four times pause milliseconds pass with nothing arriving
// (0: none), then the byte comes. Whatever comes, the decoder gives only
// characters -128..127 other than 0, and two-code keys (0, then one of the
// PC extended codes or the unknown-key code) whose second code is ready at
// once; what it holds of a sequence stays bounded; after the window it waits
// for nothing.
//
// Odd: only whole key sequences and reports as terminals send them, each
// chosen by the input. Keys: those the decoder knows, with or without an
// ESC before them (Alt, as rxvt sends it), in xterm's forms and in the kitty
// protocol's (lock keys on, press and repeat events, the keypad's own
// codes). Each gives exactly its key: one two-code key with a known PC code,
// or (lone Esc, keypad, a reported character, whole in UTF-8) one key, and
// never the characters 13, "q" or "Q", which the menus act on, unless the
// sequence reports that very character with modifiers that leave it so
// (Shift+q is "Q", Ctrl+M is Enter). Reports: mouse (X10, SGR, urxvt),
// focus, control strings (OSC, DCS, APC, PM, SOS) to BEL or ST, and
// bracketed pastes: each gives nothing, a paste exactly the text it carries.
// The bytes of each come split anywhere into reads shorter apart than the
// window; or the link stalls right after the ESC that starts a sequence or a
// report opened by "[", "O" or "]" and the rest comes at once: then the Esc
// key (or Alt+Esc) is all it gives, and a paste its text. After a lone Esc
// the next sequence comes once the window after it has passed.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/terminal/key_decoder.h"

namespace {

// Reads the input a byte at a time; 0 once it is used up.
struct input_bytes {
    const std::uint8_t* data;
    std::size_t size;
    bool empty() const { return size == 0; }
    std::uint8_t take() {
        if (size == 0) return 0;
        --size;
        return *data++;
    }
};

void require(bool condition) {
    if (!condition) std::abort();
}

// The second codes of two-code keys, as the PC keyboard convention numbers
// them: Alt+Esc 1, Alt+Backspace 14, Alt+Enter 28, Shift+Tab and Alt+letters 15-50, F1-F10 59-68 and their Shift, Ctrl and
// Alt forms 84-113, the cursor block 71-83 and its Ctrl and Alt forms, Alt+digits
// 120-131, F11 and F12 133-140. 255 is the decoder's code for a key it does not know.
struct code_range {
    int first, last;
};
constexpr code_range pc_code_ranges[] = {
    {1, 1},     {14, 25},   {28, 28},   {30, 38},   {44, 50},   {59, 68},   {71, 73},   {75, 75},   {77, 77},   {79, 83},
    {84, 113},  {115, 119}, {120, 131}, {132, 141}, {145, 148}, {151, 153}, {155, 155}, {157, 157},
    {159, 163}, {165, 165}, {255, 255},
};

bool is_pc_code(int code) {
    for (const code_range& range : pc_code_ranges) {
        if (code >= range.first && code <= range.last) return true;
    }
    return false;
}

// One key as read_key would deliver it: a character, or 0 and a second code.
struct key {
    int first;
    int second;  // only when first is 0
};

// How many bytes the UTF-8 character with this lead byte (taken as signed) has; 0 for no lead byte.
int utf8_length(int lead) {
    const int byte = lead & 0xFF;
    return byte >= 0xC2 && byte <= 0xDF ? 2 : byte >= 0xE0 && byte <= 0xEF ? 3 : byte >= 0xF0 && byte <= 0xF4 ? 4 : 0;
}

// Takes every code the decoder holds, checking each, as whole keys. A key
// without a character must come with both codes at once; with
// whole_characters, so must every byte of a character beyond ASCII.
std::vector<key> take_keys(key_decoder& decoder, bool whole_characters = false) {
    std::vector<key> keys;
    for (int code = 0; take_key_code(decoder, code);) {
        if (code != 0) {
            require(code >= -128 && code <= 127);
            keys.push_back({code, 0});
            if (!whole_characters || code > 0) continue;
            const int length = utf8_length(code);
            require(length != 0);
            for (int i = 1; i < length; ++i) {
                int continuation = 0;
                require(take_key_code(decoder, continuation));
                require(continuation >= -128 && continuation < -64);
            }
            continue;
        }
        int second = -1;
        require(take_key_code(decoder, second));
        require(is_pc_code(second));
        keys.push_back({0, second});
    }
    return keys;
}

void run_any_bytes(input_bytes input) {
    key_decoder decoder;
    while (!input.empty()) {
        const int pause = input.take() * 4;
        if (pause != 0) decode_key_pause(decoder, pause);
        take_keys(decoder);
        decode_key_byte(decoder, input.take());
        take_keys(decoder);
        require(decoder.parameters.size() <= 65);
    }
    // A lone ESC ends as the Esc key, then the time for a split sequence's
    // rest runs out: nothing waits for a pause any more.
    decode_key_pause(decoder, escape_timeout_ms);
    take_keys(decoder);
    decode_key_pause(decoder, split_rest_bound_ms);
    take_keys(decoder);
    require(!escape_pending(decoder));
    require(pause_that_matters_ms(decoder) == 0);
}

// The keys of the terminal key table, written out again from the key list
// rather than taken from the decoder's own table.
constexpr char csi_letters[] = "ABCDHFPQRSZabcd";  // arrows, Home, End, F1-F4, Shift+Tab, rxvt's Shift arrows
constexpr char ss3_letters[] = "ABCDHFPQRSabcd";   // ... and rxvt's Ctrl arrows
constexpr int tilde_numbers[] = {1, 2, 3, 4, 5, 6, 7, 8, 11, 12, 13, 14, 15, 17, 18, 19, 20, 21, 23, 24};
constexpr char linux_letters[] = "ABCDE";
// Alt with a character, sent as ESC and the character: letters of either case
// ("O" would start SS3), digits, "-", "=", Tab, Enter (CR, LF), Backspace (DEL, BS).
constexpr char alt_characters[] = "qwertyuiopasdfghjklzxcvbnmQWERTYUIPASDFGHJKLZXCVBNM1234567890-=\t\r\n\x7f\b";
// Application keypad keys that carry a character (keypad Enter, "ESC O M", is Enter).
constexpr char keypad_letters[] = "Xjklmnopqrstuvwxy";
// Characters reported with modifiers: the acting ones, letters that Ctrl
// turns into Enter, and keys with codes of their own.
constexpr int reported_characters[] = {'q', 'Q', 'm', 'M', 'a', 'Z', '1', '[', '-', ' ', 13, 9, 27, 127, 8, 0x3042};

template <std::size_t size>
char pick(const char (&letters)[size], std::uint8_t choice) {
    return letters[choice % (size - 1)];
}

enum class expected_kind { two_codes, lone_escape, alt_escape, keypad_character, one_key, no_key, text };

struct table_sequence {
    std::string bytes;
    expected_kind expected;
    int allowed_acting;    // the one of 13, "q", "Q" it may give
    std::string text;      // what a paste carries
    bool waits_for_pause;  // a key a person typed, told by the pause after it
    table_sequence(std::string sequence_bytes, expected_kind kind, int acting = 0, std::string carried = "",
                   bool told_by_pause = false)
        : bytes(std::move(sequence_bytes)), expected(kind), allowed_acting(acting), text(std::move(carried)),
          waits_for_pause(told_by_pause) {}
};

// The modifier forms: none, or xterm's m = 2..16 as "1;m", as a bare "m"
// (old xterm) or as ">1;m" (xterm's marked form).
std::string modifier(std::uint8_t choice) {
    const int m = choice % 17;
    if (m < 2) return "";
    if (choice >= 192) return std::to_string(m);
    if (choice >= 128) return ">1;" + std::to_string(m);
    return "1;" + std::to_string(m);
}

// What a reported character with modifiers may give of 13, "q", "Q", by the
// PC keyboard's rules: Shift makes "q" "Q", Ctrl makes M Enter, Alt makes
// neither.
int acting_result(int character, int modifier_parameter, bool alt_prefix) {
    const int bits = (modifier_parameter - 1) & 7;
    const bool shift = bits & 1;
    const bool alt = (bits & 2) || alt_prefix;
    const bool ctrl = bits & 4;
    if (alt) return 0;
    if (ctrl) return character == 'm' || character == 'M' ? 13 : 0;
    if (character == 13) return 13;
    if (character == 'q') return shift ? 'Q' : 'q';
    if (character == 'Q') return 'Q';
    return 0;
}

table_sequence reported_character(std::uint8_t choice, std::uint8_t form, bool alt_prefix) {
    const int character = reported_characters[choice % std::size(reported_characters)];
    const int m = 1 + form % 16;
    const std::string c = std::to_string(character);
    const std::string bytes = form >= 128 ? "[27;" + std::to_string(m) + ";" + c + "~"
                              : m == 1    ? "[" + c + "u"
                                          : "[" + c + ";" + std::to_string(m) + "u";
    return {bytes, expected_kind::one_key, acting_result(character, m, alt_prefix)};
}

// The kitty protocol's forms of a key without a character: a letter or "~"
// key with the modifier bits of the lock keys (64 Caps Lock, 128 Num Lock)
// and a press or repeat event, or one of the keypad's cursor keys by its code.
table_sequence kitty_key(std::uint8_t choice, std::uint8_t form) {
    const int m = 1 + form % 16 + ((form & 0x40) != 0 ? 64 : 0) + ((form & 0x80) != 0 ? 128 : 0);
    const int event = (form >> 4) & 3;
    const std::string modifiers = std::to_string(m) + (event == 1 ? ":1" : event == 2 ? ":2" : "");
    switch (choice % 3) {
    case 0:
        return {"[1;" + modifiers + pick(csi_letters, choice / 3), expected_kind::two_codes};
    case 1: {
        const int number = tilde_numbers[(choice / 3) % std::size(tilde_numbers)];
        return {"[" + std::to_string(number) + ";" + modifiers + "~", expected_kind::two_codes};
    }
    default:
        return {"[" + std::to_string(57417 + (choice / 3) % 10) + ";" + modifiers + "u", expected_kind::two_codes};
    }
}

// Text of the input's choosing: printable ASCII ("q" and "Q" among it), and
// in a control string CR, Tab and bytes beyond ASCII as well.
std::string some_text(input_bytes& input, bool in_string) {
    std::string text;
    for (int length = input.take() % 12; length > 0; --length) {
        const std::uint8_t byte = input.take();
        if (in_string && byte >= 0xF0) text += "\r\t\xe3\x81\x82"[byte % 5];
        else text += static_cast<char>(0x20 + byte % 0x5F);
    }
    return text;
}

std::string mouse_numbers(std::uint8_t choice, std::uint8_t form) {
    return std::to_string(choice % 100) + ";" + std::to_string(1 + form) + ";" + std::to_string(1 + choice / 2);
}

// A report, as a terminal sends it unasked: what it gives is nothing, or a
// paste's text.
table_sequence report(std::uint8_t choice, std::uint8_t form, input_bytes& input) {
    const std::string string_terminator = form % 2 == 0 ? "\x07" : "\x1b\\";
    switch (choice % 8) {
    case 0: {
        std::string bytes = "[M";
        for (int i = 0; i < 3; ++i) bytes += static_cast<char>(0x20 + input.take() % 0xE0);
        return {bytes, expected_kind::no_key};
    }
    case 1:
        return {"[<" + mouse_numbers(choice, form) + (form >= 128 ? "m" : "M"), expected_kind::no_key};
    case 2:
        return {"[" + mouse_numbers(choice, form) + "M", expected_kind::no_key};
    case 3:
        return {form % 2 == 0 ? "[I" : "[O", expected_kind::no_key};
    case 4: {
        const std::string text = some_text(input, false);
        return {"[200~" + text + "\x1b[201~", expected_kind::text, 0, text};
    }
    default: {
        const char introducer = "]P_^X"[form % 5];
        return {std::string(1, introducer) + "0;" + some_text(input, true) + string_terminator, expected_kind::no_key};
    }
    }
}

// The sequence without the ESC that starts it.
table_sequence choose_body(std::uint8_t kind, std::uint8_t choice, std::uint8_t form, bool alt_prefix,
                           input_bytes& input) {
    switch (kind % 11) {
    case 0:
        return {"[" + modifier(form) + pick(csi_letters, choice), expected_kind::two_codes};
    case 1:
        return {"O" + modifier(form) + pick(ss3_letters, choice), expected_kind::two_codes};
    case 2: {
        const std::string number = std::to_string(tilde_numbers[choice % std::size(tilde_numbers)]);
        const int m = form % 20;
        if (m == 17) return {"[" + number + "$", expected_kind::two_codes};  // rxvt Shift
        if (m == 18) return {"[" + number + "^", expected_kind::two_codes};  // rxvt Ctrl
        if (m == 19) return {"[" + number + "@", expected_kind::two_codes};  // rxvt Ctrl+Shift
        const std::string with = m >= 2 ? ";" + std::to_string(m) : "";
        return {"[" + number + with + "~", expected_kind::two_codes};
    }
    case 3:
        return {std::string("[[") + pick(linux_letters, choice), expected_kind::two_codes};
    case 4: {
        // Alt with "P" or "X" opens a control string as well: a person's
        // key, known by the pause after it.
        const char character = pick(alt_characters, choice);
        return {std::string(1, character), expected_kind::two_codes, 0, "", character == 'P' || character == 'X'};
    }
    case 5:
        return {"", expected_kind::lone_escape, 0, "", true};
    case 6:
        return {"\x1b", expected_kind::alt_escape, 0, "", true};
    case 7:
        return reported_character(choice, form, alt_prefix);
    case 8:
        return kitty_key(choice, form);
    case 9:
        return report(choice, form, input);
    default:
        // With Alt, a keypad key gives Alt with its character, which may have no PC code.
        return {std::string("O") + pick(keypad_letters, choice),
                alt_prefix ? expected_kind::one_key : expected_kind::keypad_character};
    }
}

table_sequence choose_sequence(input_bytes& input) {
    const std::uint8_t kind = input.take();
    const std::uint8_t choice = input.take();
    const std::uint8_t form = input.take();
    // rxvt's Alt: an ESC before a whole key sequence (not before a lone
    // ESC, Alt+character or a report).
    const bool alt_prefix = kind >= 128 && kind % 11 != 4 && kind % 11 != 5 && kind % 11 != 6 && kind % 11 != 9;
    table_sequence sequence = choose_body(kind, choice, form, alt_prefix, input);
    sequence.bytes = (alt_prefix ? "\x1b\x1b" : "\x1b") + sequence.bytes;
    return sequence;
}

bool acting(int character) { return character == 13 || character == 'q' || character == 'Q'; }

void run_table_sequences(input_bytes input) {
    key_decoder decoder;
    while (!input.empty()) {
        const table_sequence sequence = choose_sequence(input);
        // Bytes of one sequence may come in separate reads, shorter apart than
        // the window; or the link stalls after the ESC before "[", "O" or "]",
        // within the bound for a split sequence's rest, and the rest comes at once.
        const std::uint8_t gaps = input.take();
        const std::size_t introducer = sequence.bytes.find_first_not_of('\x1b');
        const bool stalled = gaps >= 200 && introducer != std::string::npos &&
                             std::string_view("[O]").find(sequence.bytes[introducer]) != std::string_view::npos;
        std::vector<key> keys;
        for (std::size_t i = 0; i < sequence.bytes.size(); ++i) {
            decode_key_byte(decoder, static_cast<unsigned char>(sequence.bytes[i]));
            // A stall past the window but within the bound for a split sequence's rest.
            if (stalled && i + 1 == introducer)
                decode_key_pause(decoder, escape_timeout_ms + gaps % (split_rest_bound_ms - escape_timeout_ms));
            else if (gaps != 0 && !stalled) decode_key_pause(decoder, gaps % escape_timeout_ms);
            for (const key& k : take_keys(decoder, true)) keys.push_back(k);
        }
        // After a key told by a pause, the next comes after the window.
        if (sequence.waits_for_pause) decode_key_pause(decoder, escape_timeout_ms + gaps);
        for (const key& k : take_keys(decoder, true)) keys.push_back(k);
        require(!escape_pending(decoder));

        if (stalled) {
            require(!keys.empty());
            const bool alt_prefix = introducer == 2;
            require(alt_prefix ? keys.front().first == 0 && keys.front().second == 1 : keys.front().first == 27);
            keys.erase(keys.begin());
            if (sequence.expected != expected_kind::text) {
                require(keys.empty());
                continue;
            }
        }
        if (sequence.expected == expected_kind::no_key) {
            require(keys.empty());
            continue;
        }
        if (sequence.expected == expected_kind::text) {
            require(keys.size() == sequence.text.size());
            for (std::size_t i = 0; i < keys.size(); ++i) require(keys[i].first == sequence.text[i]);
            continue;
        }
        require(keys.size() == 1);
        const key& got = keys.front();
        require(!acting(got.first) || got.first == sequence.allowed_acting);
        switch (sequence.expected) {
        case expected_kind::two_codes:
            require(got.first == 0 && got.second != unknown_key_code);
            break;
        case expected_kind::lone_escape:
            require(got.first == 27);
            break;
        case expected_kind::alt_escape:
            require(got.first == 0 && got.second == 1);
            break;
        case expected_kind::keypad_character:
            require(got.first > 0 && got.first < 128);
            break;
        case expected_kind::one_key:
            if (sequence.allowed_acting != 0) require(got.first == sequence.allowed_acting);
            break;
        case expected_kind::no_key:
        case expected_kind::text:
            break;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const input_bytes rest{data + 1, size - 1};
    if (data[0] % 2 == 0) run_any_bytes(rest);
    else run_table_sequences(rest);
    return 0;
}
