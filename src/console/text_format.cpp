#include "console/text_format.h"

std::string fill_format(const char* format, const char* text) {
    std::string out = format;
    if (std::string::size_type at = out.find("%s"); at != std::string::npos) out.replace(at, 2, text);
    return out;
}
