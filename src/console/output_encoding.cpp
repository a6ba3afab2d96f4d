#include "console/output_encoding.h"

namespace {

// Upper case without "-", "_" and ".": "utf-8", "UTF8" and "Utf_8" are one name.
std::string normalised(std::string_view codeset) {
    std::string name;
    for (char c : codeset) {
        if (c == '-' || c == '_' || c == '.') continue;
        name += c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    }
    return name;
}

// Names under which the C library reports UTF-8 and the ASCII of the C locale.
constexpr std::string_view written_as_utf8[] = {"", "UTF8", "ANSIX341968", "ASCII", "USASCII", "646"};

}  // namespace

std::string output_codeset(std::string_view locale_codeset) {
    const std::string name = normalised(locale_codeset);
    for (std::string_view utf8_name : written_as_utf8) {
        if (name == utf8_name) return "";
    }
    return std::string(locale_codeset);
}
