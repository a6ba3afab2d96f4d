/*
 * Judges screens purely from the bytes received, keeping no state between calls. The caller passes
 * the output so far again after each read, so every function must cope with text cut off at any
 * byte.
 */
#include "screen_checks.h"

#include <algorithm>

namespace {

constexpr std::string_view menu_rule = "--------------------------------------";

// One private-mode CSI (`ESC [ ? params h|l`) starting at `at`: sets `found`
// to its effect on mode 1, returns where it ends, or `at` + 1 when none starts there.
std::size_t read_private_mode(std::string_view output, std::size_t at, int& found) {
    // `ESC [ ? 1 ; 1049 h` is read as the parameters "1" and "1049", then the final h, and sets
    // `found` to 1. Whole parameters are compared, so 12 is not taken for 1.
    constexpr std::string_view introducer = "\x1b[?";
    if (output.substr(at, introducer.size()) != introducer) return at + 1;
    std::size_t end = at + introducer.size();
    bool names_mode_1 = false;
    for (;;) {
        std::size_t digits = end;
        while (digits < output.size() && output[digits] >= '0' && output[digits] <= '9') ++digits;
        if (output.substr(end, digits - end) == "1") names_mode_1 = true;
        end = digits;
        if (end < output.size() && output[end] == ';') {
            ++end;
            continue;
        }
        break;
    }
    // Cut off before its final byte: `found` keeps its value, and the caller's next search starts
    // at the end and stops.
    if (end >= output.size()) return end;
    if (names_mode_1 && output[end] == 'h') found = 1;
    if (names_mode_1 && output[end] == 'l') found = 0;
    return end + 1;
}

}  // namespace

bool netomiru_menu_complete(std::string_view output, int marked) {
    // `marked` indexes menu_items and must lie in 0..menu_item_count - 1.
    const std::string marked_line = std::string("(*)") + menu_items[marked] + "\r\n";
    const std::size_t at = output.find(marked_line);
    if (at == std::string_view::npos) return false;
    const std::string closing = std::string(menu_items[menu_item_count - 1]) + "\r\n" + std::string(menu_rule) + "\r\n";
    // The search starts at the marked line, not after it: when the last item is marked, its name
    // is part of both texts.
    return output.find(closing, at) != std::string_view::npos;
}

learned_match match_learned(std::string_view output, std::string_view learned) {
    // Comparing the common prefix first reports a difference at once: "ax" against "abc" diverges
    // without waiting for a third byte.
    const std::size_t common = std::min(output.size(), learned.size());
    if (output.substr(0, common) != learned.substr(0, common)) return learned_match::diverged;
    if (output.size() < learned.size()) return learned_match::waiting;
    return output.size() == learned.size() ? learned_match::complete : learned_match::diverged;
}

bool application_cursor_keys(std::string_view output) {
    // Sequences are applied in order, so the last one naming mode 1 decides; without any the mode
    // is off.
    int mode = 0;
    std::size_t at = output.find('\x1b');
    while (at != std::string_view::npos) at = output.find('\x1b', read_private_mode(output, at, mode));
    return mode == 1;
}

std::string arrow_key(char direction_letter, bool application_mode) {
    return std::string(application_mode ? "\x1bO" : "\x1b[") + direction_letter;
}
