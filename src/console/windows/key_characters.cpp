// How many bytes a typed character has: the keyboard gives its characters
// in the console's input code page.
#include "console/windows/key_characters.h"

#include <windows.h>

#include "console/character_encoding.h"
#include "console/console.h"
#include "console/windows/console_keyboard.h"

int code_page_character_length(unsigned code_page, unsigned char lead) {
    // IsDBCSLeadByteEx knows the double-byte code pages, not UTF-8.
    if (code_page == CP_UTF8) return character_length(character_encoding::utf8, lead);
    return IsDBCSLeadByteEx(code_page, lead) ? 2 : 1;
}

int key_character_length(int first_code) {
    if (first_code >= 0) return 1;  // ASCII, and the 0 of a two-code key
    // As the keyboard converted it; the lead byte alone says less: IsDBCSLeadByteEx
    // knows no four-byte character (GB18030) and no multi-byte page it lacks.
    const int converted = delivered_character_length();
    if (converted > 0) return converted;
    return code_page_character_length(GetConsoleCP(), static_cast<unsigned char>(first_code));
}
