// Characters typed at a menu, byte by byte as read_key gives them: the
// multibyte characters whose later bytes look like keys of their own.
#pragma once

#include <string_view>
#include <vector>

#include "console/character_encoding.h"
#include "support/scripted_console.h"

// The codes read_key gives for these bytes typed as characters.
key_press typed(std::string_view bytes);

struct typed_character {
    const char* name;
    character_encoding encoding;  // the keyboard's
    key_press codes;
};

// Code page 932 characters whose second byte is 0x71 "q" or 0x51 "Q", and a
// character of each other multibyte encoding; one cut short by a two-code
// key whose second code is 81, "Q".
extern const std::vector<typed_character> characters_with_key_bytes;

// The first two, for screens that need only a few.
extern const std::vector<typed_character> characters_with_q_bytes;
