/*
 * Reduces codeset spellings to one form and compares them with fixed names, to decide whether
 * texts stay UTF-8 and how a codeset's characters are built. What ctype_locale_name picks has the
 * form locale_name_implies_utf8 examines, and the "" that output_codeset gives for UTF-8 is
 * understood by encoding_of_codeset. The functions keep no state and read neither the environment
 * nor the locale themselves.
 */
#include "console/posix/pure/output_encoding.h"

#include <cstddef>

namespace {

// Upper case without "-", "_" and ".": "utf-8", "UTF8" and "Utf_8" are one name.
std::string normalised(std::string_view codeset) {
    std::string name;
    for (char c : codeset) {
        if (c == '-' || c == '_' || c == '.') continue;
        // ASCII arithmetic instead of toupper keeps the result independent of the locale in force.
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
        // "ANSI_X3.4-1968" arrives here as "ANSIX341968" and matches.
        if (name == utf8_name) return "";
    }
    // The caller's spelling goes back, "EUC-JP" and not "EUCJP": a converter may not know the
    // stripped form.
    return std::string(locale_codeset);
}

std::string_view ctype_locale_name(const char* lc_all, const char* lc_ctype, const char* lang) {
    for (const char* name : {lc_all, lc_ctype, lang}) {
        // The view points into the caller's string, so it lasts only as long as that string.
        if (name != nullptr && *name != '\0') return name;
    }
    return "";
}

bool locale_name_implies_utf8(std::string_view locale_name) {
    if (locale_name.empty() || locale_name == "C" || locale_name == "POSIX") return true;
    if (locale_name.find('/') != std::string_view::npos) return false;  // a path: the file says
    // language_TERRITORY.codeset@modifier
    const std::size_t dot = locale_name.find('.');
    if (dot == std::string_view::npos) return false;
    // In "ja_JP.UTF-8@x" the dot is at 5 and the "@" at 11, giving 5 characters, "UTF-8". Without
    // "@", find gives npos and substr stops at the end of the name.
    const std::string_view codeset = locale_name.substr(dot + 1, locale_name.find('@', dot) - dot - 1);
    return normalised(codeset) == "UTF8";
}

character_encoding encoding_of_codeset(std::string_view codeset) {
    const std::string name = normalised(codeset);
    constexpr struct {
        std::string_view name;
        character_encoding encoding;
    } known[] = {
        {"", character_encoding::utf8},
        {"UTF8", character_encoding::utf8},
        {"SHIFTJIS", character_encoding::shift_jis},
        {"SJIS", character_encoding::shift_jis},
        {"CP932", character_encoding::shift_jis},
        {"WINDOWS31J", character_encoding::shift_jis},
        {"MSKANJI", character_encoding::shift_jis},
        {"EUCJP", character_encoding::euc},
        {"EUCJPMS", character_encoding::euc},
        {"UJIS", character_encoding::euc},
        {"EUCKR", character_encoding::euc},
        {"EUCCN", character_encoding::euc},
        {"GB2312", character_encoding::euc},
        {"GBK", character_encoding::double_byte},
        {"CP936", character_encoding::double_byte},
        {"BIG5", character_encoding::double_byte},
        {"BIG5HKSCS", character_encoding::double_byte},
        {"CP949", character_encoding::double_byte},
        {"UHC", character_encoding::double_byte},
    };
    for (const auto& entry : known) {
        if (name == entry.name) return entry.encoding;
    }
    // Unlisted names end here, "ASCII" too unless output_codeset has turned it into "" first.
    return character_encoding::single_byte;
}
