#include "console/terminal/line_editor.h"

#include <algorithm>
#include <utility>

#include "console/grapheme_clusters.h"
#include "console/pc_keyboard.h"

namespace {

// The key codes the editor acts on, as read_key gives them.
constexpr int code_ctrl_c = 3;
constexpr int code_ctrl_d = 4;
constexpr int code_backspace = backspace_character;
constexpr int code_tab = 9;
constexpr int code_line_feed = ctrl_enter_character;
constexpr int code_vertical_tab = 11;
constexpr int code_form_feed = 12;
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

// A window narrower than a full-width character is taken as that wide.
constexpr int narrowest_columns = 2;

using character_list = std::vector<std::string>;

// A line break, written as the program writes every one: as LF, which goes
// out as CR LF (the terminal's driver adds the CR while the prompt reads).
constexpr char line_break = '\n';

int usable_columns(int columns) { return columns <= 0 ? unknown_window_columns : std::max(columns, narrowest_columns); }

// White space other than the blank shows as one blank: a Tab's own way would
// depend on the tab stops, and a VT or FF would move the cursor down a row;
// the line and paragraph separators (U+2028, U+2029) take no column in some
// terminals and one in others. So does a C1 control character, on which a
// terminal would act. Nothing joins such a character.
bool shown_as_blank(std::string_view character) {
    const bool other_white_space = character == "\t" || character == "\v" || character == "\f" ||
                                   character == "\u2028" || character == "\u2029";
    const bool c1_control = character.size() == 2 && character[0] == '\xc2' && static_cast<unsigned char>(character[1]) < 0xA0;
    return other_white_space || c1_control;
}

std::string_view shown_form(std::string_view cluster) { return shown_as_blank(cluster) ? std::string_view(" ") : cluster; }

// The first character of a cluster: the one the rest join.
std::string_view first_character(character_encoding encoding, std::string_view cluster) {
    const auto lead = static_cast<unsigned char>(cluster[0]);
    return cluster.substr(0, static_cast<std::size_t>(character_length(encoding, lead)));
}

bool of_no_width(character_encoding encoding, std::string_view character) {
    return display_width(encoding, character) == 0;
}

// A character joins the cluster before it as Unicode's extended grapheme
// clusters say: a base and its marks, an emoji and its modifier, variation
// selector or the emoji a ZWJ joins to it, a flag's two halves are one
// cluster, which the editor moves over, removes and shows whole.
bool joins(character_encoding encoding, std::string_view cluster, std::string_view character) {
    return continues_cluster(encoding, cluster, character) && !shown_as_blank(cluster) && !shown_as_blank(character);
}

// Marks with nothing before them in the line (typed first, or at its start)
// stand on a blank of their own, as marks shown alone are: written as they
// are, the terminal would put them on the label's last character.
bool stands_on_blank(character_encoding encoding, std::string_view cluster) {
    return of_no_width(encoding, first_character(encoding, cluster));
}

// The label and the line one after the other: what the screen shows, item by item.
std::size_t item_count(const line_editor& editor) { return editor.label.size() + editor.characters.size(); }

const std::string& item(const line_editor& editor, std::size_t index) {
    return index < editor.label.size() ? editor.label[index] : editor.characters[index - editor.label.size()];
}

// Gives each what the screen shows of an item, character by character: a
// blank first where it stands on one. No list is made: the echo walks the
// items before the cursor on every key.
template <typename Each>
void each_shown_character(const line_editor& editor, std::size_t index, Each each) {
    const std::string_view shown = shown_form(item(editor, index));
    if (stands_on_blank(editor.encoding, shown)) each(std::string_view(" "));
    for (std::size_t at = 0; at < shown.size();) {
        const std::string_view character = first_character(editor.encoding, shown.substr(at));
        each(character);
        at += character.size();
    }
}

// A cluster's columns are its characters' together, as a terminal that
// draws each code point in its cells shows it (and the C library counts
// it): a flag two, a heart with the emoji selector one, an emoji with its
// skin tone four. A terminal that draws the cluster as one picture may give
// it other columns: the echo's moves are absolute on each row, so that
// changes at most the rest of that row.
int item_width(const line_editor& editor, std::size_t index) {
    int width = 0;
    each_shown_character(editor, index,
                         [&](std::string_view character) { width += display_width(editor.encoding, character); });
    return width;
}

// Where a character width columns wide goes when what comes before it ends at
// behind: on the next row when it does not fit in this one.
screen_spot start_of(screen_spot behind, int width, int columns) {
    if (behind.column > 0 && behind.column + width > columns) return {behind.row + 1, 0};
    return behind;
}

// Where an item written from start ends. One wider than the window starts a
// row and goes on to the next rows where its next character does not fit.
screen_spot end_of(const line_editor& editor, std::size_t index, screen_spot start) {
    screen_spot at = start;
    each_shown_character(editor, index, [&](std::string_view character) {
        const int width = display_width(editor.encoding, character);
        at = start_of(at, width, editor.columns);
        at.column += width;
    });
    return at;
}

// Where the first count items end.
screen_spot spot_behind(const line_editor& editor, std::size_t count) {
    screen_spot at;
    for (std::size_t index = 0; index < count; ++index)
        at = end_of(editor, index, start_of(at, item_width(editor, index), editor.columns));
    return at;
}

bool comes_before(screen_spot first, screen_spot second) {
    return first.row < second.row || (first.row == second.row && first.column < second.column);
}

void control_sequence(int count, char final_byte, std::string& echo) {
    echo += "\x1b[";
    if (count != 1) echo += std::to_string(count);
    echo += final_byte;
}

// Moves the cursor to a spot on the screen (not a pending wrap, which no
// move reaches): on its row to the column counted from the row's start
// (CSI n G), never by columns from where the terminal's cursor stands, so
// that a terminal that counts a cluster's columns its own way puts the
// cursor off on that row at most, never into the label; to another row by
// rows, then from column 0. From a pending wrap the cursor's column is the
// last one in some terminals and past it in others: a CR makes it sure.
void move_to(line_editor& editor, screen_spot to, std::string& echo) {
    const screen_spot from = editor.terminal_cursor;
    if (from == to) return;
    if (from.row == to.row && from.column < editor.columns) {
        control_sequence(to.column + 1, 'G', echo);
    } else {
        echo += '\r';
        if (to.row < from.row) control_sequence(from.row - to.row, 'A', echo);
        if (to.row > from.row) control_sequence(to.row - from.row, 'B', echo);
        if (to.column > 0) control_sequence(to.column, 'C', echo);
    }
    editor.terminal_cursor = to;
}

// Goes on at the start of the next row; what the row showed beyond the
// cursor is erased.
void break_row(line_editor& editor, std::string& echo) {
    if (editor.terminal_cursor.column < editor.columns && comes_before(editor.terminal_cursor, editor.shown_end))
        echo += "\x1b[K";
    echo += line_break;
    editor.terminal_cursor = {editor.terminal_cursor.row + 1, 0};
}

// Writes the item where the cursor stands, breaking the row first where the
// item does not fit, and within an item wider than the window where its next
// character does not, so that no row is broken by the terminal.
void write_item(line_editor& editor, std::size_t index, std::string& echo) {
    const screen_spot start = start_of(editor.terminal_cursor, item_width(editor, index), editor.columns);
    if (start.row != editor.terminal_cursor.row) break_row(editor, echo);
    each_shown_character(editor, index, [&](std::string_view character) {
        const int width = display_width(editor.encoding, character);
        if (start_of(editor.terminal_cursor, width, editor.columns).row != editor.terminal_cursor.row)
            break_row(editor, echo);
        echo += character;
        editor.terminal_cursor.column += width;
    });
}

// Behind a full row (the pending wrap) no move gets the cursor: writing the last
// item of the row again does.
void write_again_before(line_editor& editor, std::size_t count, std::string& echo) {
    const std::size_t last = count - 1;
    move_to(editor, start_of(spot_behind(editor, last), item_width(editor, last), editor.columns), echo);
    write_item(editor, last, echo);
}

// Puts the cursor behind the first count items.
void move_behind(line_editor& editor, std::size_t count, std::string& echo) {
    const screen_spot behind = spot_behind(editor, count);
    if (behind.column < editor.columns || editor.terminal_cursor == behind) {
        move_to(editor, behind, echo);
        return;
    }
    write_again_before(editor, count, echo);
}

// The cursor goes on the character it stands before, or behind the line.
void show_cursor(line_editor& editor, std::string& echo) {
    const std::size_t index = editor.label.size() + editor.cursor;
    if (editor.cursor == editor.characters.size()) {
        move_behind(editor, index, echo);
        return;
    }
    move_to(editor, start_of(spot_behind(editor, index), item_width(editor, index), editor.columns), echo);
}

// Shows the line again from its character first on, as it stands now, erases
// what the screen showed beyond its new end, and puts the cursor in place.
void show_from(line_editor& editor, std::size_t first, std::string& echo) {
    const std::size_t from = editor.label.size() + first;
    move_behind(editor, from, echo);
    for (std::size_t index = from; index < item_count(editor); ++index) write_item(editor, index, echo);
    const screen_spot end = editor.terminal_cursor;
    if (comes_before(end, editor.shown_end)) {
        // An erase on a pending wrap would take the row's last character too.
        if (end.column == editor.columns) {
            echo += line_break;
            editor.terminal_cursor = {end.row + 1, 0};
        }
        echo += "\x1b[J";
    }
    editor.shown_end = end;
    show_cursor(editor, echo);
}

// On a screen that shows nothing from the cursor on, with the cursor where
// the items before first end: the items from first on and the cursor in place.
void show_whole_from(line_editor& editor, std::size_t first, std::string& echo) {
    for (std::size_t index = first; index < item_count(editor); ++index) write_item(editor, index, echo);
    editor.shown_end = editor.terminal_cursor;
    show_cursor(editor, echo);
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

// Adds a byte to the first bytes of a character in partial; each character
// that is whole then goes to whole, in order. A character whose last bytes
// never came is kept as the bytes that did.
void gather_byte(character_encoding encoding, std::string& partial, unsigned char byte, character_list& whole) {
    if (!partial.empty()) {
        if (continues_character(encoding, byte)) {
            partial += static_cast<char>(byte);
            const auto lead = static_cast<unsigned char>(partial[0]);
            if (partial.size() >= static_cast<std::size_t>(character_length(encoding, lead)))
                whole.push_back(std::exchange(partial, {}));
            return;
        }
        whole.push_back(std::exchange(partial, {}));
    }
    if (character_length(encoding, byte) > 1) {
        partial = std::string(1, static_cast<char>(byte));
    } else {
        whole.emplace_back(1, static_cast<char>(byte));
    }
}

// The text as clusters: each whole character, with the characters that join it.
character_list split_clusters(character_encoding encoding, std::string_view text) {
    character_list characters;
    std::string partial;
    for (char byte : text) gather_byte(encoding, partial, static_cast<unsigned char>(byte), characters);
    if (!partial.empty()) characters.push_back(std::move(partial));
    character_list clusters;
    for (std::string& character : characters) {
        if (!clusters.empty() && joins(encoding, clusters.back(), character)) {
            clusters.back() += character;
        } else {
            clusters.push_back(std::move(character));
        }
    }
    return clusters;
}

// A character that joins the one before it goes into the cluster before the
// cursor; at the line's start, where there is none, into the cluster after
// it when that has no base either. A base put before marks that had none
// becomes theirs. The cursor stays behind the cluster that took the character.
void insert_character(line_editor& editor, std::string character, std::string& echo) {
    if (editor.size + character.size() > longest_kept_line) return;  // not kept, so not shown
    editor.size += character.size();
    if (editor.cursor > 0 && joins(editor.encoding, editor.characters[editor.cursor - 1], character)) {
        const std::size_t index = editor.label.size() + editor.cursor - 1;
        const int width_before = item_width(editor, index);
        editor.characters[editor.cursor - 1] += character;
        // A flag's second half, a skin tone: the rest of the line moves.
        if (item_width(editor, index) != width_before) return show_from(editor, editor.cursor - 1, echo);
        // No column changes: the cluster is written again whole, base first.
        move_to(editor, start_of(spot_behind(editor, index), item_width(editor, index), editor.columns), echo);
        write_item(editor, index, echo);
        show_cursor(editor, echo);
        return;
    }
    if (editor.cursor < editor.characters.size() && !shown_as_blank(character) &&
        stands_on_blank(editor.encoding, editor.characters[editor.cursor])) {
        editor.characters[editor.cursor].insert(0, character);
    } else {
        editor.characters.insert(editor.characters.begin() + static_cast<long>(editor.cursor), std::move(character));
    }
    ++editor.cursor;
    show_from(editor, editor.cursor - 1, echo);
}

void take_byte(line_editor& editor, unsigned char byte, std::string& echo) {
    character_list whole;
    gather_byte(editor.encoding, editor.partial, byte, whole);
    for (std::string& character : whole) insert_character(editor, std::move(character), echo);
}

void finish_partial_character(line_editor& editor, std::string& echo) {
    if (!editor.partial.empty()) insert_character(editor, std::exchange(editor.partial, {}), echo);
}

// Removes a cluster; marks that stood on a blank behind a Tab join the
// character before it now, the cursor behind them. Gives the first cluster
// that changed.
std::size_t remove_character(line_editor& editor, std::size_t index) {
    editor.size -= editor.characters[index].size();
    editor.characters.erase(editor.characters.begin() + static_cast<long>(index));
    if (index == 0 || index == editor.characters.size() || !stands_on_blank(editor.encoding, editor.characters[index]) ||
        shown_as_blank(editor.characters[index - 1]))
        return index;
    editor.characters[index - 1] += editor.characters[index];
    editor.characters.erase(editor.characters.begin() + static_cast<long>(index));
    if (editor.cursor > index) --editor.cursor;
    return index - 1;
}

void backspace(line_editor& editor, std::string& echo) {
    if (editor.cursor == 0) return;
    show_from(editor, remove_character(editor, --editor.cursor), echo);
}

void delete_at_cursor(line_editor& editor, std::string& echo) {
    if (editor.cursor == editor.characters.size()) return;
    show_from(editor, remove_character(editor, editor.cursor), echo);
}

void move_cursor_to(line_editor& editor, std::size_t position, std::string& echo) {
    editor.cursor = position;
    show_cursor(editor, echo);
}

// Puts the line in place of the one shown, redrawn from where they differ,
// with the cursor at its end.
void replace_line(line_editor& editor, character_list line, std::string& echo) {
    const std::size_t common = static_cast<std::size_t>(
        std::mismatch(editor.characters.begin(), editor.characters.end(), line.begin(), line.end()).first -
        editor.characters.begin());
    editor.characters = std::move(line);
    editor.size = 0;
    for (const std::string& character : editor.characters) editor.size += character.size();
    editor.cursor = editor.characters.size();
    show_from(editor, common, echo);
}

// Shows the line delivered that many prompts back, or for 0 the line being
// typed, as it was when Up left it. What was changed in a recalled line
// lasts until Up or Down leaves it; the history keeps the lines as they
// were delivered.
void recall(line_editor& editor, const line_history& history, std::size_t back, std::string& echo) {
    if (back > history.lines.size() || back == editor.recalled) return;
    if (editor.recalled == 0) editor.typed_line = editor.characters;
    editor.recalled = back;
    replace_line(editor,
                 back == 0 ? std::exchange(editor.typed_line, {})
                           : split_clusters(editor.encoding, history.lines[history.lines.size() - back]),
                 echo);
}

void remember(line_history& history, std::string line) {
    if (line.empty() || (!history.lines.empty() && history.lines.back() == line)) return;
    if (history.lines.size() == kept_history_lines) history.lines.erase(history.lines.begin());
    history.lines.push_back(std::move(line));
}

// The cursor goes to the line's last row, and the output after the line
// starts on the row below it.
void leave_line(line_editor& editor, std::string& echo) {
    const screen_spot end = spot_behind(editor, item_count(editor));
    if (end.row > editor.terminal_cursor.row) {
        echo += '\r';
        control_sequence(end.row - editor.terminal_cursor.row, 'B', echo);
    }
    echo += line_break;
    editor.terminal_cursor = {end.row + 1, 0};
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

line_editor new_line(character_encoding encoding, int columns, std::string_view label) {
    line_editor editor;
    editor.encoding = encoding;
    editor.columns = usable_columns(columns);
    editor.label = split_clusters(encoding, label);
    editor.terminal_cursor = editor.shown_end = spot_behind(editor, editor.label.size());
    return editor;
}

line_outcome edit_line(line_editor& editor, line_history& history, int code, std::string& echo) {
    if (editor.extended_next) {
        editor.extended_next = false;
        return edit_extended(editor, history, code, echo);
    }
    const auto byte = static_cast<unsigned char>(code);
    if (code < 0 || (byte >= 0x20 && byte != code_delete_byte)) {
        take_byte(editor, byte, echo);
        return line_outcome::editing;
    }
    finish_partial_character(editor, echo);
    switch (code) {
    case two_code_prefix:
        editor.extended_next = true;
        break;
    case code_enter:
    case code_line_feed:
        leave_line(editor, echo);
        remember(history, line_text(editor));
        return line_outcome::delivered;
    case code_ctrl_z:
        leave_line(editor, echo);
        return line_outcome::input_ended;
    case code_ctrl_d:
        // What follows (an input error) starts on a row of its own, as after Ctrl+Z.
        if (!editor.characters.empty()) break;
        leave_line(editor, echo);
        return line_outcome::prompt_ended;
    case code_ctrl_c:
        return line_outcome::interrupted;
    case code_backspace:
    case code_delete_byte:
        backspace(editor, echo);
        break;
    case code_escape:
    case code_ctrl_u:
        replace_line(editor, {}, echo);
        break;
    case code_tab:
    case code_vertical_tab:
    case code_form_feed:
        insert_character(editor, std::string(1, static_cast<char>(code)), echo);
        break;
    default:
        break;  // a control key no line editing uses
    }
    return line_outcome::editing;
}

void change_width(line_editor& editor, int columns, std::string& echo) {
    const int usable = usable_columns(columns);
    // The same width again: nothing moved. A pending wrap the terminal ended
    // on the resize does not matter, as the editor breaks every row itself
    // and moves from a full row by a CR.
    if (usable == editor.columns) return;
    // Up by the rows the editor drew above the cursor's: where the terminal
    // kept its rows, to the label's row; where it rewrapped them on a
    // narrower window, each of those rows took more, and their first parts
    // stay above as they were: going further up could erase what stands
    // above the label. The cursor's column may have moved, but the CR settles it.
    echo += '\r';
    if (editor.terminal_cursor.row > 0) control_sequence(editor.terminal_cursor.row, 'A', echo);
    echo += "\x1b[J";
    editor.columns = usable;
    editor.terminal_cursor = editor.shown_end = screen_spot{};
    show_whole_from(editor, 0, echo);
}

void show_line_again(line_editor& editor, int columns, std::string& echo) {
    editor.columns = usable_columns(columns);
    editor.terminal_cursor = editor.shown_end = spot_behind(editor, editor.label.size());
    show_whole_from(editor, editor.label.size(), echo);
}

std::string line_text(const line_editor& editor) {
    std::string line;
    line.reserve(editor.size);
    for (const std::string& character : editor.characters) line += character;
    return line;
}
