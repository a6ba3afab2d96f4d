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

std::string_view ctype_locale_name(const char* lc_all, const char* lc_ctype, const char* lang) {
    for (const char* name : {lc_all, lc_ctype, lang}) {
        if (name != nullptr && *name != '\0') return name;
    }
    return "";
}

bool written_as_utf8_by_name(std::string_view locale_name) {
    if (locale_name.empty() || locale_name == "C" || locale_name == "POSIX") return true;
    if (locale_name.find('/') != std::string_view::npos) return false;  // a path: the file says
    // language_TERRITORY.codeset@modifier
    const std::size_t dot = locale_name.find('.');
    if (dot == std::string_view::npos) return false;
    const std::string_view codeset = locale_name.substr(dot + 1, locale_name.find('@', dot) - dot - 1);
    return normalised(codeset) == "UTF8";
}
