// Fuzz target: the key decoder. The first input byte picks one of two runs.
//
// Even: any terminal bytes with any pauses. The rest of the input is pairs
// (pause, byte): pause milliseconds pass with nothing arriving (0: none),
// then the byte comes. Whatever comes, the decoder gives only characters
// -128..127 other than 0, and two-code keys (0, then one of the PC extended
// codes or the unknown-key code) whose second code is ready at once.
//
// Odd: only whole key sequences as terminals send them, each chosen by the
// input from the keys the decoder knows. Each gives exactly its key: one
// two-code key with a known PC code, or (lone Esc, keypad) one character,
// and never the characters 13, "q" or "Q", which the menus act on.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "console/key_decoder.h"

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
// them: Shift+Tab and Alt+letters 15-50, F1-F10 59-68 and their Shift, Ctrl and
// Alt forms 84-113, the cursor block 71-83 and its Ctrl and Alt forms, Alt+digits
// 120-131, F11 and F12 133-140. 255 is the decoder's code for a key it does not know.
struct code_range {
    int first, last;
};
constexpr code_range pc_code_ranges[] = {
    {15, 25},   {30, 38},   {44, 50},   {59, 68},   {71, 73},   {75, 75},   {77, 77},   {79, 83},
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

// Takes every code the decoder holds, checking each, as whole keys. A key
// without a character must come with both codes at once.
std::vector<key> take_keys(key_decoder& decoder) {
    std::vector<key> keys;
    for (int code = 0; take_key_code(decoder, code);) {
        if (code != 0) {
            require(code >= -128 && code <= 127);
            keys.push_back({code, 0});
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
        const int pause = input.take();
        if (pause != 0) decode_key_pause(decoder, pause);
        take_keys(decoder);
        decode_key_byte(decoder, input.take());
        take_keys(decoder);
    }
    decode_key_pause(decoder, escape_timeout_ms);
    take_keys(decoder);
    require(!escape_pending(decoder));
}

// The keys of the terminal key table, written out again from the key list
// rather than taken from the decoder's own table.
constexpr char csi_letters[] = "ABCDHFPQRSZ";  // arrows, Home, End, F1-F4, Shift+Tab
constexpr char ss3_letters[] = "ABCDHFPQRS";
constexpr int tilde_numbers[] = {1, 2, 3, 4, 5, 6, 7, 8, 11, 12, 13, 14, 15, 17, 18, 19, 20, 21, 23, 24};
constexpr char linux_letters[] = "ABCDE";
// Alt with a character, sent as ESC and the character: letters of either case
// ("O" would start SS3), digits, "-", "=", Tab.
constexpr char alt_characters[] = "qwertyuiopasdfghjklzxcvbnmQWERTYUIPASDFGHJKLZXCVBNM1234567890-=\t";
// Application keypad keys that carry a character (keypad Enter, "ESC O M", is Enter).
constexpr char keypad_letters[] = "Xjklmnopqrstuvwxy";

template <std::size_t size>
char pick(const char (&letters)[size], std::uint8_t choice) {
    return letters[choice % (size - 1)];
}

enum class expected_kind { two_codes, lone_escape, keypad_character };

struct table_sequence {
    std::string bytes;
    expected_kind expected;
};

// The modifier forms: none, or xterm's m = 2..16 ("1;m", SS3 also bare "m").
std::string modifier(std::uint8_t choice, bool ss3) {
    const int m = choice % 17;
    if (m < 2) return "";
    if (ss3 && choice >= 128) return std::to_string(m);
    return "1;" + std::to_string(m);
}

table_sequence choose_sequence(input_bytes& input) {
    const std::string esc = "\x1b";
    const std::uint8_t kind = input.take();
    const std::uint8_t choice = input.take();
    const std::uint8_t form = input.take();
    switch (kind % 7) {
    case 0:
        return {esc + "[" + modifier(form, false) + pick(csi_letters, choice), expected_kind::two_codes};
    case 1:
        return {esc + "O" + modifier(form, true) + pick(ss3_letters, choice), expected_kind::two_codes};
    case 2: {
        const std::string number = std::to_string(tilde_numbers[choice % std::size(tilde_numbers)]);
        const int m = form % 20;
        if (m == 17) return {esc + "[" + number + "$", expected_kind::two_codes};  // rxvt Shift
        if (m == 18) return {esc + "[" + number + "^", expected_kind::two_codes};  // rxvt Ctrl
        if (m == 19) return {esc + "[" + number + "@", expected_kind::two_codes};  // rxvt Ctrl+Shift
        const std::string with = m >= 2 ? ";" + std::to_string(m) : "";
        return {esc + "[" + number + with + "~", expected_kind::two_codes};
    }
    case 3:
        return {esc + "[[" + pick(linux_letters, choice), expected_kind::two_codes};
    case 4:
        return {esc + pick(alt_characters, choice), expected_kind::two_codes};
    case 5:
        return {esc, expected_kind::lone_escape};
    default:
        return {esc + "O" + pick(keypad_letters, choice), expected_kind::keypad_character};
    }
}

void run_table_sequences(input_bytes input) {
    key_decoder decoder;
    while (!input.empty()) {
        const table_sequence sequence = choose_sequence(input);
        // Bytes of one sequence may come in separate reads, shorter apart than the Esc timeout.
        const std::uint8_t gaps = input.take();
        std::vector<key> keys;
        for (char byte : sequence.bytes) {
            decode_key_byte(decoder, static_cast<unsigned char>(byte));
            if (gaps != 0) decode_key_pause(decoder, gaps % escape_timeout_ms);
            for (const key& k : take_keys(decoder)) keys.push_back(k);
        }
        if (sequence.expected == expected_kind::lone_escape) decode_key_pause(decoder, escape_timeout_ms + gaps);
        for (const key& k : take_keys(decoder)) keys.push_back(k);

        require(keys.size() == 1);
        const key& got = keys.front();
        require(got.first != 13 && got.first != 'q' && got.first != 'Q');
        switch (sequence.expected) {
        case expected_kind::two_codes:
            require(got.first == 0 && got.second != unknown_key_code);
            break;
        case expected_kind::lone_escape:
            require(got.first == 27);
            break;
        case expected_kind::keypad_character:
            require(got.first > 0 && got.first < 128);
            break;
        }
        require(!escape_pending(decoder));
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
