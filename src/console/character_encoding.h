// The characters of the encodings the program writes and reads: where a
// character ends and how wide a terminal shows it.
#pragma once

#include <string_view>

// The encodings whose characters can take more than one byte, as far as the
// program needs to know them: where a character ends, given its first byte.
enum class character_encoding {
    utf8,
    euc,         // EUC-JP (and EUC-KR, EUC-CN): 0x8E and 0xA1..0xFE lead two bytes, 0x8F three
    shift_jis,   // Shift_JIS, CP932: 0x81..0x9F and 0xE0..0xFC lead two bytes; the second may be ASCII
    double_byte, // GBK, Big5, CP949: 0x81..0xFE lead two bytes; the second may be ASCII
    single_byte, // every byte a character of its own
};

// How many bytes the character that starts with lead has: 1 for a byte that
// starts no longer character (ASCII, a stray continuation byte).
int character_length(character_encoding encoding, unsigned char lead);

// How many columns a terminal gives the whole character: 2 for a full-width
// one (East Asian Wide and Fullwidth: CJK, kana, Hangul, full-width forms;
// emoji shown as emoji), 0 for one that joins the character before it
// (combining marks, format characters such as ZWJ and ZWSP, variation
// selectors), else 1; a broken character is 1. In UTF-8 from the table
// generated from the Unicode data (width_table.h), which the tests hold to
// the C library's wcwidth.
int display_width(character_encoding encoding, std::string_view character);

// The code point of a whole UTF-8 character (ASCII included), or -1 when it is broken.
long utf8_code_point(std::string_view character);
