// What a person sees as one character: an extended grapheme cluster, as
// Unicode defines it (UAX #29): a base with its marks, an emoji with its
// modifier, variation selector or the emoji a ZWJ joins to it, a flag's two
// regional indicators, a Hangul syllable of its jamo.
#pragma once

#include <string_view>

#include "console/character_encoding.h"

// True when the character next belongs to the same cluster as the text
// cluster before it (one cluster, or the start of one). In UTF-8 by the
// table generated from the Unicode data (grapheme_table.h); in the other
// encodings a character of no width joins the one before it.
bool continues_cluster(character_encoding encoding, std::string_view cluster, std::string_view next);
