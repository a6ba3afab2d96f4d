/*
 * Applies key codes one at a time to a line held as whole characters, and appends to echo the
 * bytes that make the terminal show the result. Codes enter through edit_line: text bytes gather
 * in partial until a character is complete, control codes act at once, and the two-code prefix
 * sends the next code to edit_extended. The cursor counts characters while size counts their
 * bytes, so each change to the characters must keep both in step. The screen is updated with plain
 * text, spaces and backspaces alone, which works only while the terminal's cursor stands where the
 * editor's does.
 */
#include "console/posix/pure/line_editor.h"

#include <string_view>

#include "console/pc_keyboard.h"

namespace {

// The key codes the editor acts on, as read_key gives them.
constexpr int code_ctrl_c = 3;
constexpr int code_ctrl_d = 4;
constexpr int code_backspace = backspace_character;
constexpr int code_line_feed = ctrl_enter_character;
constexpr int code_enter = enter_character;
constexpr int code_ctrl_u = 21;
constexpr int code_ctrl_z = 26;
constexpr int code_escape = escape_character;
constexpr int code_delete_byte = ctrl_backspace_character;
// The second codes of the keys without a character.
constexpr int extended_up = up_key.plain.extended;
constexpr int extended_down = down_key.plain.extended;
constexpr int extended_left = left_key.plain.extended;
constexpr int extended_right = right_key.plain.extended;
constexpr int extended_home = home_key.plain.extended;
constexpr int extended_end = end_key.plain.extended;
constexpr int extended_delete = delete_key.plain.extended;

using character_list = std::vector<std::string>;

// Display columns from one index up to, not including, another: these, not bytes or characters,
// say how many backspaces or blanks are needed.
int width_of(const line_editor& editor, std::size_t from, std::size_t to) {
    int columns = 0;
    for (std::size_t i = from; i < to; ++i) columns += display_width(editor.encoding, editor.characters[i]);
    return columns;
}

void append_bytes(const line_editor& editor, std::size_t from, std::size_t to, std::string& echo) {
    for (std::size_t i = from; i < to; ++i) echo += editor.characters[i];
}

// A backspace only moves the terminal's cursor and erases nothing. The count must not be negative,
// as it would convert to a huge size.
void move_back(int columns, std::string& echo) { echo.append(static_cast<std::size_t>(columns), '\b'); }

// Shows the characters from the cursor on, then blanks columns more, and
// puts the cursor back where it was.
void redraw_from_cursor(const line_editor& editor, int blanked_columns, std::string& echo) {
    append_bytes(editor, editor.cursor, editor.characters.size(), echo);
    echo.append(static_cast<std::size_t>(blanked_columns), ' ');
    move_back(width_of(editor, editor.cursor, editor.characters.size()) + blanked_columns, echo);
}

void insert_character(line_editor& editor, std::string character, std::string& echo) {
    // The limit is in bytes, and a character that does not fit is dropped whole, never cut.
    if (editor.size + character.size() > longest_kept_line) return;  // not kept, so not shown
    editor.size += character.size();
    editor.characters.insert(editor.characters.begin() + static_cast<long>(editor.cursor), std::move(character));
    ++editor.cursor;
    echo += editor.characters[editor.cursor - 1];
    // The cursor is already past the new character, so only the tail is shown again: "b" typed
    // between "a" and "c" echoes "b", "c" and one backspace.
    if (editor.cursor < editor.characters.size()) redraw_from_cursor(editor, 0, echo);
}

// A character whose last bytes never came is kept as the bytes that did.
void finish_partial_character(line_editor& editor, std::string& echo) {
    if (editor.partial.empty()) return;
    std::string bytes;
    // Emptied before the insertion, so that the next byte starts a new character even when this
    // one is dropped for length.
    bytes.swap(editor.partial);
    insert_character(editor, std::move(bytes), echo);
}

bool continues_character(character_encoding encoding, unsigned char byte) {
    switch (encoding) {
    case character_encoding::utf8:
        return byte >= 0x80 && byte <= 0xBF;
    case character_encoding::euc:
        return byte >= 0xA1 && byte <= 0xFE;
    case character_encoding::shift_jis:
    case character_encoding::double_byte:
        return byte >= 0x40 && byte != 0x7F && byte <= 0xFE;  // the second byte may be ASCII
    case character_encoding::single_byte:
        return false;
    }
    return false;
}

void take_byte(line_editor& editor, unsigned char byte, std::string& echo) {
    if (!editor.partial.empty()) {
        if (continues_character(editor.encoding, byte)) {
            editor.partial += static_cast<char>(byte);
            // The first byte alone sets the length: in UTF-8, 0xC3 waits here and 0xA9 completes
            // the two-byte character.
            const auto lead = static_cast<unsigned char>(editor.partial[0]);
            if (editor.partial.size() >= static_cast<std::size_t>(character_length(editor.encoding, lead)))
                finish_partial_character(editor, echo);
            return;
        }
        // The byte does not belong to the waiting character, which ends as it is; the byte then
        // starts one of its own. In UTF-8, 0xC3 followed by "a" gives two characters.
        finish_partial_character(editor, echo);
    }
    if (character_length(editor.encoding, byte) > 1) {
        editor.partial = std::string(1, static_cast<char>(byte));
    } else {
        insert_character(editor, std::string(1, static_cast<char>(byte)), echo);
    }
}

void remove_character(line_editor& editor, std::size_t index) {
    editor.size -= editor.characters[index].size();
    editor.characters.erase(editor.characters.begin() + static_cast<long>(index));
}

void backspace(line_editor& editor, std::string& echo) {
    if (editor.cursor == 0) return;
    // Measured before the removal, while the character is still there. One that is two columns
    // wide, at the line's end, echoes two backspaces, two spaces and two backspaces.
    const int columns = width_of(editor, editor.cursor - 1, editor.cursor);
    remove_character(editor, --editor.cursor);
    move_back(columns, echo);
    redraw_from_cursor(editor, columns, echo);
}

void delete_at_cursor(line_editor& editor, std::string& echo) {
    if (editor.cursor == editor.characters.size()) return;
    const int columns = width_of(editor, editor.cursor, editor.cursor + 1);
    remove_character(editor, editor.cursor);
    // With the cursor on the "b" of "abc", this echoes "c", one space over the old "c", and two
    // backspaces.
    redraw_from_cursor(editor, columns, echo);
}

void move_cursor_to(line_editor& editor, std::size_t position, std::string& echo) {
    if (position < editor.cursor) move_back(width_of(editor, position, editor.cursor), echo);
    else append_bytes(editor, editor.cursor, position, echo);
    editor.cursor = position;
}

void clear_line(line_editor& editor, std::string& echo) {
    move_cursor_to(editor, 0, echo);
    // The width must be taken before the characters go; the redraw then has only blanks to print.
    const int columns = width_of(editor, 0, editor.characters.size());
    editor.characters.clear();
    editor.size = 0;
    redraw_from_cursor(editor, columns, echo);
}

// Runs the line through take_byte, so a recalled line splits just as a typed one does; the echo is
// thrown away.
character_list split_characters(character_encoding encoding, std::string_view line) {
    line_editor splitter;
    splitter.encoding = encoding;
    std::string ignored;
    for (char byte : line) take_byte(splitter, static_cast<unsigned char>(byte), ignored);
    finish_partial_character(splitter, ignored);
    return splitter.characters;
}

// Shows the line delivered that many prompts back, or an empty line for 0.
void recall(line_editor& editor, const line_history& history, std::size_t back, std::string& echo) {
    // Up at the oldest line changes nothing. Otherwise the text being edited is replaced and not
    // kept, so coming back to 0 gives an empty line.
    if (back > history.lines.size() || back == editor.recalled) return;
    clear_line(editor, echo);
    editor.recalled = back;
    if (back == 0) return;
    // The newest line is last: of three lines, 1 back is index 2 and 3 back is index 0.
    const std::string& line = history.lines[history.lines.size() - back];
    editor.characters = split_characters(editor.encoding, line);
    editor.size = line.size();
    editor.cursor = 0;
    // This move from 0 to the end is what prints the recalled line.
    move_cursor_to(editor, editor.characters.size(), echo);
}

void remember(line_history& history, std::string line) {
    // Only a repeat of the newest line is skipped; the same text further back does not count.
    if (line.empty() || (!history.lines.empty() && history.lines.back() == line)) return;
    if (history.lines.size() == kept_history_lines) history.lines.erase(history.lines.begin());
    history.lines.push_back(std::move(line));
}

line_outcome edit_extended(line_editor& editor, const line_history& history, int code, std::string& echo) {
    switch (code) {
    case extended_left:
        if (editor.cursor > 0) move_cursor_to(editor, editor.cursor - 1, echo);
        break;
    case extended_right:
        if (editor.cursor < editor.characters.size()) move_cursor_to(editor, editor.cursor + 1, echo);
        break;
    case extended_home:
        move_cursor_to(editor, 0, echo);
        break;
    case extended_end:
        move_cursor_to(editor, editor.characters.size(), echo);
        break;
    case extended_delete:
        delete_at_cursor(editor, echo);
        break;
    case extended_up:
        recall(editor, history, editor.recalled + 1, echo);
        break;
    case extended_down:
        if (editor.recalled > 0) recall(editor, history, editor.recalled - 1, echo);
        break;
    default:
        break;  // a key no line editing uses
    }
    return line_outcome::editing;
}

}  // namespace

line_outcome edit_line(line_editor& editor, line_history& history, int code, std::string& echo) {
    if (editor.extended_next) {
        // Cleared first, so that exactly one code is taken as an extended key. That code may equal
        // a printable character's and must not reach the text test below.
        editor.extended_next = false;
        return edit_extended(editor, history, code, echo);
    }
    const auto byte = static_cast<unsigned char>(code);
    // Bytes from 0x80 up arrive as negative codes: -61 is 0xC3.
    if (code < 0 || (byte >= 0x20 && byte != code_delete_byte)) {
        take_byte(editor, byte, echo);
        return line_outcome::editing;
    }
    // No encoding here continues a character with a control code, so a waiting one ends now. Doing
    // it before the switch lets Enter deliver it and Backspace remove it, and leaves none waiting
    // when an extended key moves the cursor.
    finish_partial_character(editor, echo);
    switch (code) {
    case two_code_prefix:
        editor.extended_next = true;
        break;
    case code_enter:
    case code_line_feed:
        echo += '\n';
        // The whole line counts, wherever the cursor is. The editor is not emptied, so line_text
        // still gives the line after delivery.
        remember(history, line_text(editor));
        return line_outcome::delivered;
    case code_ctrl_z:
        echo += '\n';
        return line_outcome::input_ended;
    case code_ctrl_d:
        // Ends the prompt only on an empty line; with text present it does nothing, whereas Ctrl+Z
        // ends the input either way.
        if (editor.characters.empty()) return line_outcome::prompt_ended;
        break;
    case code_ctrl_c:
        return line_outcome::interrupted;
    case code_backspace:
    case code_delete_byte:
        backspace(editor, echo);
        break;
    case code_escape:
    case code_ctrl_u:
        clear_line(editor, echo);
        break;
    default:
        break;  // a control key no line editing uses
    }
    return line_outcome::editing;
}

std::string line_text(const line_editor& editor) {
    std::string line;
    line.reserve(editor.size);
    for (const std::string& character : editor.characters) line += character;
    return line;
}
