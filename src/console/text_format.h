// Filling the one "%s" of an output format, free of any console.
#pragma once

#include <string>

// The format with its first "%s" replaced by text; a format without "%s" is
// returned as it is. No other conversion is interpreted.
std::string fill_format(const char* format, const char* text);
