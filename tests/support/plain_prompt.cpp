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

// The columns of a cluster as shown: its characters' together.
int shown_width(character_encoding encoding, const std::string& shown) {
    int width = 0;
    for (std::size_t at = 0; at < shown.size();) {
        const auto length = static_cast<std::size_t>(character_length(encoding, static_cast<unsigned char>(shown[at])));
        width += display_width(encoding, shown.substr(at, length));
        at += length;
    }
    return width;
}

}  // namespace

plain_prompt written_plainly(const terminal_screen& like, int first_row, std::string_view label,
                             const line_editor& editor) {
    plain_prompt plain;
    plain.screen = blank_screen(like.rows, like.columns, like.encoding);
    plain.screen.row = first_row;
    feed_screen(plain.screen, label);
    for (std::size_t index = 0; index < editor.characters.size(); ++index) {
        const std::string shown = plainly(editor.encoding, editor.characters[index]);
        // A cluster goes to the next row whole where it does not fit in this one.
        const int width = shown_width(editor.encoding, shown);
        if (plain.screen.column > 0 && plain.screen.column + width > plain.screen.columns)
            feed_screen(plain.screen, "\r\n");
        if (index == editor.cursor) {
            plain.cursor_row = plain.screen.row;
            plain.cursor_column = plain.screen.column;
        }
        feed_screen(plain.screen, shown);
    }
    if (editor.cursor == editor.characters.size()) {
        plain.cursor_row = plain.screen.row;
        plain.cursor_column = plain.screen.column;
    }
    plain.last_row = plain.screen.row;
    return plain;
}

int column_shown(int column, int columns, bool pending_wrap_ended) {
    return pending_wrap_ended && column == columns ? columns - 1 : column;
}
