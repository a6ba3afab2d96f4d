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
// stand on a blank. A cluster that does not fit in the rest of its row goes
// to the next row whole; one wider than the window, from a row's start, is
// broken where the terminal breaks its characters.
plain_prompt written_plainly(const terminal_screen& like, int first_row, std::string_view label,
                             const line_editor& editor);

// The column the cursor shows on where column is the pending wrap
// (== columns) and the terminal ended it (xterm does on a resize that keeps
// the width): the row's last column, the cell the pending wrap shows it on.
// The editor leaves that spot only by a CR or a line break, which take the
// cursor to the same place from either, so it keeps the pending wrap as where
// the cursor stands.
int column_shown(int column, int columns, bool pending_wrap_ended);
