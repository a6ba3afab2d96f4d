// Which screens a terminal has, and how a screen is cleared on each without
// losing what the person had on it.
#pragma once

#include <string>
#include <string_view>

// True when a terminal named term (the value of TERM) has xterm's alternate
// screen, switched by CSI ? 1049 h and l: the families that all follow xterm
// there. The Linux console, dumb, the VTs and any name not known: false.
bool has_alternate_screen(std::string_view term);

// A clear of the normal screen that keeps what it showed: from the cursor,
// one line feed fewer than the screen has rows scrolls every row above the
// cursor into the scrollback, then the screen is erased from its top left.
// rows below 1 count as 24.
std::string scrolling_clear(int rows);
