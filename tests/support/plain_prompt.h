// What the prompt's label and line must look like: the label and the line
// written plainly, character after character, on a terminal model, so that
// only the terminal's own rules place them. The editor's echo must give the
// same screen.
#pragma once

#include <string_view>

#include "console/terminal/line_editor.h"
#include "support/terminal_screen.h"

struct plain_prompt {
    terminal_screen screen;
    int cursor_row = 0;  // where the character stands that the editor's cursor is before, or behind the line
    int cursor_column = 0;
    int last_row = 0;  // the line's
};

// The label and the editor's line written from the start of first_row of a
// blank screen as high and wide as like; Tab, VT, FF, U+2028, U+2029 and the
// C1 controls show as one blank, and marks with no character before them
// stand on a blank.
plain_prompt written_plainly(const terminal_screen& like, int first_row, std::string_view label,
                             const line_editor& editor);
