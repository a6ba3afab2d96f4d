/*
 * Feeds the label and then each character to a blank terminal model, noting where the cursor's
 * character lands.
 */
#include "support/plain_prompt.h"

#include <string>

plain_prompt written_plainly(const terminal_screen& like, int first_row, std::string_view label,
                             const line_editor& editor) {
    plain_prompt plain;
    plain.screen = blank_screen(like.rows, like.columns, like.encoding);
    plain.screen.row = first_row;
    feed_screen(plain.screen, label);
    for (std::size_t index = 0; index < editor.characters.size(); ++index) {
        const std::string& character = editor.characters[index];
        const int row_before = plain.screen.row;
        const int column_before = plain.screen.column;
        // Fed as it is, a Tab would jump to a tab stop, and VT or FF would take no column.
        const bool other_white_space = character == "\t" || character == "\v" || character == "\f";
        feed_screen(plain.screen, other_white_space ? std::string(" ") : character);
        if (index == editor.cursor) {
            plain.cursor_row = plain.screen.row;
            // The place is known only after writing: a two-column character at column 79 of 80
            // wraps to column 0 of the next row.
            plain.cursor_column = plain.screen.row == row_before ? column_before : 0;
        }
    }
    // Behind the last character the column may equal the screen's width, the model's pending wrap.
    if (editor.cursor == editor.characters.size()) {
        plain.cursor_row = plain.screen.row;
        plain.cursor_column = plain.screen.column;
    }
    plain.last_row = plain.screen.row;
    return plain;
}
