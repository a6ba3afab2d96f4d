// Which encoding the program's UTF-8 texts are written in, given the
// codeset that the locale names.
#pragma once

#include <string>
#include <string_view>

// The codeset to convert the texts to, or "" to write them as UTF-8 unchanged:
// when the locale is UTF-8, or C, POSIX or plain ASCII (which cannot show
// Japanese at all, so the terminal is most likely UTF-8 anyway).
std::string output_codeset(std::string_view locale_codeset);

// The locale name LC_CTYPE takes from the environment: LC_ALL, else
// LC_CTYPE, else LANG, each only when set and not empty; "" for none.
std::string_view ctype_locale_name(const char* lc_all, const char* lc_ctype, const char* lang);

// Whether the texts are written as UTF-8 under a locale of this name whatever
// the system holds: no name, C, POSIX, or a name whose codeset is UTF-8 (were
// that locale missing, the C locale would take its place, also UTF-8 here).
bool locale_name_implies_utf8(std::string_view locale_name);

// The encodings whose characters can take more than one byte, as far as the
// program needs to know them: where a character ends, given its first byte.
enum class character_encoding {
    utf8,
    euc,         // EUC-JP (and EUC-KR, EUC-CN): 0x8E and 0xA1..0xFE lead two bytes, 0x8F three
    shift_jis,   // Shift_JIS, CP932: 0x81..0x9F and 0xE0..0xFC lead two bytes; the second may be ASCII
    double_byte, // GBK, Big5, CP949: 0x81..0xFE lead two bytes; the second may be ASCII
    single_byte, // every byte a character of its own
};

// The encoding of a locale's codeset; "" (the program's UTF-8) is utf8.
character_encoding encoding_of_codeset(std::string_view codeset);

// How many bytes the character that starts with lead has: 1 for a byte that
// starts no longer character (ASCII, a stray continuation byte).
int character_length(character_encoding encoding, unsigned char lead);

// How many columns a terminal gives the whole character: 2 for a full-width
// one (CJK, kana, Hangul, full-width forms, most emoji), else 1.
int display_width(character_encoding encoding, std::string_view character);
