#include "console/posix/pure/terminal_screens.h"

#include <algorithm>
#include <iterator>

namespace {

// The TERM families whose terminals switch screens with CSI ? 1049 h/l. A
// family is the name alone or the name followed by '-' or '.' and a variant
// (xterm-256color, xterm-kitty, screen.xterm-256color, tmux-direct).
constexpr std::string_view alternate_screen_families[] = {
    "xterm",  "screen",  "tmux",    "rxvt-unicode", "alacritty", "foot", "kitty", "st",    "stterm",
    "vte",    "gnome",   "konsole", "wezterm",      "contour",   "putty", "mlterm", "iterm2", "mintty",
};

bool is_of_family(std::string_view term, std::string_view family) {
    if (term.substr(0, family.size()) != family) return false;
    return term.size() == family.size() || term[family.size()] == '-' || term[family.size()] == '.';
}

constexpr int rows_when_unknown = 24;

}  // namespace

bool has_alternate_screen(std::string_view term) {
    return std::any_of(std::begin(alternate_screen_families), std::end(alternate_screen_families),
                       [term](std::string_view family) { return is_of_family(term, family); });
}

std::string scrolling_clear(int rows) {
    const int screen_rows = rows >= 1 ? rows : rows_when_unknown;
    // Line feeds only: no carriage return is needed, the cursor goes home after them.
    std::string bytes(static_cast<std::size_t>(screen_rows - 1), '\n');
    bytes += "\x1b[H\x1b[J";
    return bytes;
}
