// Every code point that the Unicode data assigns to a character, the
// surrogates left out: generated with the width table by
// scripts/generate-width-table.
#pragma once

#include <span>

struct code_point_range {
    char32_t first;
    char32_t last;
};

// Ascending, none overlapping or touching another.
extern const std::span<const code_point_range> assigned_code_points;
