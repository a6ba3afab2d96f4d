#include "support/plain_prompt.h"

#include <string>

namespace {

// Tab, VT, FF, the line and paragraph separators and the C1 controls show
// as one blank; marks with no character before them stand on a blank.
std::string plainly(character_encoding encoding, const std::string& character) {
    const bool other_white_space = character == "\t" || character == "\v" || character == "\f" ||
                                   character == "\u2028" || character == "\u2029";
    const bool c1_control = character.size() == 2 && character[0] == '\xc2' && static_cast<unsigned char>(character[1]) < 0xA0;
    if (other_white_space || c1_control) return " ";
    const auto lead = static_cast<unsigned char>(character[0]);
    const bool no_base = display_width(encoding, character.substr(0, static_cast<std::size_t>(character_length(encoding, lead)))) == 0;
    return no_base ? " " + character : character;
}

}  // namespace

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
        feed_screen(plain.screen, plainly(editor.encoding, character));
        if (index == editor.cursor) {
            plain.cursor_row = plain.screen.row;
            plain.cursor_column = plain.screen.row == row_before ? column_before : 0;
        }
    }
    if (editor.cursor == editor.characters.size()) {
        plain.cursor_row = plain.screen.row;
        plain.cursor_column = plain.screen.column;
    }
    plain.last_row = plain.screen.row;
    return plain;
}
