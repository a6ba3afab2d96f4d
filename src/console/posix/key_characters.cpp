// How many bytes a typed character has: the terminal types in the encoding
// its locale names, as the program writes.
#include "console/character_encoding.h"
#include "console/console.h"
#include "console/posix/terminal_encoding.h"

int key_character_length(int first_code) {
    if (first_code >= 0) return 1;  // ASCII, and the 0 of a two-code key
    return character_length(terminal_encoding(), static_cast<unsigned char>(first_code));
}
