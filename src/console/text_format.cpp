/*
 * Substitution and splitting by plain substring search; the pieces split_at returns are views into
 * the caller's bytes, which must outlive them.
 */
#include "console/text_format.h"

std::string fill_format(const char* format, const char* text) {
    std::string out = format;
    if (std::string::size_type at = out.find(text_placeholder); at != std::string::npos) {
        out.replace(at, text_placeholder.size(), text);
    }
    return out;
}

std::vector<std::string_view> split_at(std::string_view text, std::string_view separator) {
    // An empty separator is found everywhere and would never move on.
    if (separator.empty()) return {text};
    std::vector<std::string_view> pieces;
    for (;;) {
        const std::size_t end = text.find(separator);
        // With no separator left, end is npos and substr takes the whole rest: "a; " at "; " gives
        // "a", then an empty piece.
        pieces.push_back(text.substr(0, end));
        if (end == std::string_view::npos) return pieces;
        text.remove_prefix(end + separator.size());
    }
}
