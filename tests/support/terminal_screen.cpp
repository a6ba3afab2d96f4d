/*
 * Turns a stream of terminal output into a grid of cells with a cursor. feed_screen cuts the bytes
 * into controls, escape sequences and characters; sequences move the cursor, erase cells or swap
 * screens, and put_character writes cells and notes in wrapped_after where a line ran on.
 * Rewrapping on a resize depends on those notes to join rows into lines again. An unfinished tail
 * waits in pending for the next call, and a non-empty hidden_normal_screen is what marks the
 * alternate screen as shown.
 */
#include "terminal_screen.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "console/character_encoding.h"

namespace {

// Row rows with column 0 is allowed and gives the index one past the last cell, which serves as an
// end position and as the size of the grid.
std::size_t cell_index(const terminal_screen& screen, int row, int column) {
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(screen.columns) + static_cast<std::size_t>(column);
}

// The end position is not erased itself, so erasing to the end of row 3 passes row 4, column 0. An
// end at or before the start erases nothing.
void erase(terminal_screen& screen, int from_row, int from_column, int to_row, int to_column) {
    const std::size_t to = cell_index(screen, to_row, to_column);
    // A wrapped row stays wrapped, as in tmux: its erased cells are blanks of the line.
    for (std::size_t at = cell_index(screen, from_row, from_column); at < to; ++at) screen.cells[at].assign(1, ' ');
}

// Off the pending wrap, onto the last column.
void end_pending_wrap(terminal_screen& screen) { screen.column = std::min(screen.column, screen.columns - 1); }

std::string row_text(const terminal_screen& screen, int row) {
    std::string text;
    for (int column = 0; column < screen.columns; ++column) text += screen.cells[cell_index(screen, row, column)];
    // The empty cell behind a wide character adds nothing to the text. On a blank row
    // find_last_not_of gives npos, and adding 1 wraps it to 0, so the whole text is erased.
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

// Moves down without returning to column 0; that takes a carriage return or the caller. On the
// last row the grid scrolls up by one instead, and the cursor's row stays.
void line_feed(terminal_screen& screen) {
    end_pending_wrap(screen);
    if (screen.row + 1 < screen.rows) {
        ++screen.row;
        return;
    }
    // The top row's text has to be taken before its cells are erased. Rows scrolled off the
    // alternate screen are lost.
    if (screen.hidden_normal_screen.empty()) screen.history.push_back(row_text(screen, 0));
    screen.cells.erase(screen.cells.begin(), screen.cells.begin() + screen.columns);
    screen.cells.resize(cell_index(screen, screen.rows, 0), " ");
    // The wrap notes scroll together with the cells, otherwise each would describe the row below
    // its own.
    screen.wrapped_after.erase(screen.wrapped_after.begin());
    screen.wrapped_after.push_back(0);
}

// A character of no width joins the one in the cell before the cursor (the
// last column's on the pending wrap); at a row's start there is none.
void join_character(terminal_screen& screen, std::string_view bytes) {
    if (screen.column == 0) return;
    std::size_t at = cell_index(screen, screen.row, screen.column - 1);
    // An empty cell is the second half of a wide character, whose bytes are one cell further left.
    if (screen.cells[at].empty() && screen.column >= 2) --at;  // behind a wide character
    screen.cells[at] += bytes;
}

void put_character(terminal_screen& screen, std::string_view bytes, int width) {
    if (width == 0) {
        join_character(screen, bytes);
        return;
    }
    // Covers both the pending wrap (column 80 of 80, width 1) and a wide character with one column
    // left (79 + 2 > 80).
    if (screen.column + width > screen.columns) {
        // Noted before the line feed, which changes the row or shifts the notes. The value is 80
        // for a full row and 79 where a wide character left the last column unused.
        screen.wrapped_after[static_cast<std::size_t>(screen.row)] = std::min(screen.column, screen.columns);
        screen.column = 0;
        line_feed(screen);
    }
    const std::size_t at = cell_index(screen, screen.row, screen.column);
    screen.cells[at] = std::string(bytes);
    // The emptied cell marks the second column as taken; row_text, join_character and rewrap all
    // rely on it.
    if (width == 2) screen.cells[at + 1].clear();
    screen.column += width;
}

// There is at least one number in the result, so callers may read the first unchecked. A missing
// number is 0: ";3" gives 0 and 3, and an empty text gives 0.
std::vector<int> parameters_of(std::string_view text) {
    std::vector<int> numbers(1, 0);
    for (char c : text) {
        if (c == ';') numbers.push_back(0);
        else if (c >= '0' && c <= '9') numbers.back() = numbers.back() * 10 + (c - '0');
    }
    return numbers;
}

// The screen's cells and cursor, without the history.
terminal_screen cells_and_cursor(const terminal_screen& screen) {
    terminal_screen copy = blank_screen(screen.rows, screen.columns, screen.encoding, screen.on_resize);
    copy.cells = screen.cells;
    copy.wrapped_after = screen.wrapped_after;
    copy.row = screen.row;
    copy.column = screen.column;
    return copy;
}

void show_alternate_screen(terminal_screen& screen) {
    // A second switch to the alternate screen must not overwrite the saved normal screen with the
    // alternate one.
    if (!screen.hidden_normal_screen.empty()) return;
    screen.hidden_normal_screen.push_back(cells_and_cursor(screen));
    screen.cells.assign(screen.cells.size(), " ");
    screen.wrapped_after.assign(screen.wrapped_after.size(), 0);
}

void show_normal_screen(terminal_screen& screen) {
    if (screen.hidden_normal_screen.empty()) return;
    terminal_screen normal = std::move(screen.hidden_normal_screen.front());
    screen.hidden_normal_screen.clear();
    // Just the cells, wrap notes and cursor come back. The history stayed in the shown screen all
    // along, so it needs no restoring.
    screen.cells = std::move(normal.cells);
    screen.wrapped_after = std::move(normal.wrapped_after);
    screen.row = normal.row;
    screen.column = normal.column;
}

// Of the private modes only the screens change what is shown.
void private_mode(terminal_screen& screen, std::string_view parameters, char final_byte) {
    // The leading question mark is skipped. One sequence may set several modes, as in "?1049;25",
    // so each is looked at.
    for (int mode : parameters_of(parameters.substr(1))) {
        if (mode != 1049) continue;
        if (final_byte == 'h') show_alternate_screen(screen);
        if (final_byte == 'l') show_normal_screen(screen);
    }
}

void control_sequence(terminal_screen& screen, std::string_view parameters, char final_byte) {
    if (!parameters.empty() && parameters.front() == '?') {
        private_mode(screen, parameters, final_byte);
        return;
    }
    const std::vector<int> numbers = parameters_of(parameters);
    const int first = numbers[0];
    // For moves and positions a missing or zero parameter means 1, while the erasing cases use
    // first, where 0 is a choice of its own.
    const int count = std::max(first, 1);
    const int last_column = screen.columns - 1;
    // Taken back from the pending wrap, so that erasing from there clears the last column and
    // moves left or right start from it.
    const int column = std::min(screen.column, last_column);
    switch (final_byte) {
    case 'H':
    case 'f':
        // Positions are sent counted from 1 and kept from 0: "5;10" gives row 4, column 9. Values
        // beyond the window stop at its edge, so "99;200" on 25 by 80 gives row 24, column 79.
        screen.row = std::clamp(count, 1, screen.rows) - 1;
        screen.column = std::clamp(numbers.size() > 1 ? std::max(numbers[1], 1) : 1, 1, screen.columns) - 1;
        break;
    case 'A':
        screen.row = std::max(screen.row - count, 0);
        end_pending_wrap(screen);
        break;
    case 'B':
        screen.row = std::min(screen.row + count, screen.rows - 1);
        end_pending_wrap(screen);
        break;
    case 'C': screen.column = std::min(column + count, last_column); break;
    case 'D': screen.column = std::max(column - count, 0); break;
    case 'G': screen.column = std::clamp(count, 1, screen.columns) - 1; break;
    case 'd': screen.row = std::clamp(count, 1, screen.rows) - 1; break;
    case 'K':
        if (first == 0) erase(screen, screen.row, column, screen.row + 1, 0);
        // The cursor's own cell is erased too, hence column + 1; in the last column that is the
        // index where the next row starts.
        if (first == 1) erase(screen, screen.row, 0, screen.row, column + 1);
        if (first == 2) erase(screen, screen.row, 0, screen.row + 1, 0);
        break;
    case 'J':
        if (first == 0) erase(screen, screen.row, column, screen.rows, 0);
        if (first == 1) erase(screen, 0, 0, screen.row, column + 1);
        if (first == 2) erase(screen, 0, 0, screen.rows, 0);
        if (first == 3 && screen.hidden_normal_screen.empty()) screen.history.clear();  // the screen stays
        break;
    default: break;  // colours and the like
    }
}

// The length of the escape sequence at the start of bytes, or 0 while it is unfinished.
std::size_t escape_length(terminal_screen& screen, std::string_view bytes) {
    // Besides measuring, this carries out a CSI sequence, but not before its final byte is there.
    // A sequence split over two calls is therefore applied once.
    if (bytes.size() < 2) return 0;
    if (bytes[1] == '[') {
        for (std::size_t end = 2; end < bytes.size(); ++end) {
            // Parameters lie below 0x40, so the first byte from 0x40 to 0x7E ends the sequence.
            // For ESC [ 1 2 ; 5 H the parameters are "12;5" and the length is 7.
            if (bytes[end] >= 0x40 && bytes[end] <= 0x7E) {
                control_sequence(screen, bytes.substr(2, end - 2), bytes[end]);
                return end + 1;
            }
        }
        return 0;
    }
    if (bytes[1] == ']') {  // a title: up to BEL or ESC backslash
        for (std::size_t end = 2; end < bytes.size(); ++end) {
            if (bytes[end] == '\a') return end + 1;
            // An ESC as the last byte does not end the title yet: the byte after it must arrive
            // first, or it would be shown as text.
            if (bytes[end] == '\x1b' && end + 1 < bytes.size()) return end + 2;
        }
        return 0;
    }
    std::size_t end = 1;
    while (end < bytes.size() && bytes[end] >= 0x20 && bytes[end] <= 0x2F) ++end;  // ESC ( B and the like
    // The final byte counts as well: ESC 7 has length 2, ESC ( B has length 3. Neither changes the
    // screen.
    return end < bytes.size() ? end + 1 : 0;
}

// The length of the character at the start of bytes, or 0 while it is
// unfinished; width is the columns it takes, by the program's own table,
// which the tests hold to the C library's wcwidth.
std::size_t utf8_character(std::string_view bytes, int& width) {
    const auto lead = static_cast<unsigned char>(bytes[0]);
    // The lead byte alone tells the length: 0xF0 starts four bytes, so F0 9F 9A is still
    // unfinished and gives 0. The width is left untouched in that case.
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    if (bytes.size() < length) return 0;
    width = display_width(character_encoding::utf8, bytes.substr(0, length));
    return length;
}

// EUC-JP: 0x8E and a byte is a half-width katakana, 0x8F and two bytes a
// character of the supplement, 0xA1..0xFE and a byte a full-width character.
// Shift_JIS: 0x81..0x9F and 0xE0..0xFC lead full-width two-byte characters.
std::size_t legacy_character(screen_encoding encoding, std::string_view bytes, int& width) {
    const auto lead = static_cast<unsigned char>(bytes[0]);
    std::size_t length = 1;
    width = 1;
    // The tests for 0x8E and 0x8F are bound to EUC-JP because in Shift_JIS both bytes lead
    // ordinary two-byte characters. A byte that matches no case is one character of one column.
    if (encoding == screen_encoding::euc_jp && lead == 0x8E) {
        length = 2;
    } else if (encoding == screen_encoding::euc_jp && lead == 0x8F) {
        length = 3;
        width = 2;
    } else if (encoding == screen_encoding::euc_jp ? lead >= 0xA1 && lead <= 0xFE
                                                    : (lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xFC)) {
        length = 2;
        width = 2;
    }
    return bytes.size() < length ? 0 : length;
}

std::size_t next_character(const terminal_screen& screen, std::string_view bytes, int& width) {
    if (screen.encoding == screen_encoding::utf8) {
        const std::size_t length = utf8_character(bytes, width);
        // The terminal's own count is asked for whole UTF-8 characters only, and a negative answer
        // keeps the width from the program's table.
        const int own = length > 0 && screen.own_width != nullptr ? screen.own_width(bytes.substr(0, length)) : -1;
        if (own >= 0) width = own;
        return length;
    }
    return legacy_character(screen.encoding, bytes, width);
}

}  // namespace

terminal_screen blank_screen(int rows, int columns, screen_encoding encoding, resize_rule on_resize) {
    terminal_screen screen;
    screen.rows = rows;
    screen.columns = columns;
    screen.encoding = encoding;
    screen.on_resize = on_resize;
    // cell_index multiplies by screen.columns, so the width must be set before this. Zero rows are
    // fine and give an empty grid, which rewrap starts from.
    screen.cells.assign(cell_index(screen, rows, 0), " ");
    screen.wrapped_after.assign(static_cast<std::size_t>(rows), 0);
    return screen;
}

namespace {

// Builds a fresh screen, so history and the hidden screen are not carried over here; resize_screen
// sets them aside and puts them back.
void keep_rows(terminal_screen& screen, int columns) {
    terminal_screen resized = blank_screen(screen.rows, columns, screen.encoding, screen.on_resize);
    for (int row = 0; row < screen.rows; ++row) {
        for (int column = 0; column < std::min(columns, screen.columns); ++column)
            resized.cells[cell_index(resized, row, column)] = screen.cells[cell_index(screen, row, column)];
    }
    resized.row = screen.row;
    // A pending wrap ends here: from column 80 of 80 the cursor goes to 39 when narrowed to 40,
    // and to 79 when widened to 120.
    resized.column = std::min(screen.column, std::min(screen.columns, columns) - 1);
    // A sequence or character cut off before the resize can still be completed by the bytes after
    // it.
    resized.pending = screen.pending;
    screen = std::move(resized);
}

// A line of the screen: the rows it wrapped into, joined, trailing blanks
// left out but up to the cursor on its line.
struct joined_line {
    std::vector<std::string> cells;
    std::size_t cursor = std::string::npos;  // cells before the cursor, on the cursor's line
};

std::vector<joined_line> joined_lines(const terminal_screen& screen) {
    std::vector<joined_line> lines(1);
    for (int row = 0; row < screen.rows; ++row) {
        joined_line& line = lines.back();
        // Measured before this row's cells are added, so the rows joined so far count in: with a
        // full row of 80 above it, column 5 becomes position 85.
        if (row == screen.row) line.cursor = line.cells.size() + static_cast<std::size_t>(screen.column);
        const int wrapped_after = screen.wrapped_after[static_cast<std::size_t>(row)];
        // Where a wide character left the last column unused, that column is no part of the line.
        // Joining it would put a blank into the text on a new width.
        const int used_columns = wrapped_after > 0 ? wrapped_after : screen.columns;
        for (int column = 0; column < used_columns; ++column)
            line.cells.push_back(screen.cells[cell_index(screen, row, column)]);
        if (wrapped_after == 0 || row + 1 == screen.rows) {
            std::size_t used = line.cells.size();
            while (used > 0 && line.cells[used - 1] == " ") --used;
            // Blanks before the cursor are kept, so a cursor standing behind a typed space does
            // not slide back to the text.
            if (line.cursor != std::string::npos) used = std::max(used, std::min(line.cursor, line.cells.size()));
            line.cells.resize(used);
            if (row + 1 < screen.rows) lines.emplace_back();
        }
    }
    // Empty rows below the cursor are no lines to keep: they give way first.
    while (lines.size() > 1 && lines.back().cells.empty() && lines.back().cursor == std::string::npos) lines.pop_back();
    return lines;
}

// Joins the rows into lines, lays them out from the top on a grid that grows as needed, then
// copies the part that fits the window. A line of 100 cells on 40 columns takes rows of 40, 40 and
// 20, with the notes 40, 40 and 0.
void rewrap(terminal_screen& screen, int columns) {
    const std::vector<joined_line> lines = joined_lines(screen);
    // Laid out on as many rows as it takes, then the top ones dropped.
    terminal_screen laid = blank_screen(0, columns, screen.encoding, screen.on_resize);
    int cursor_row = 0;
    int cursor_column = 0;
    const auto new_row = [&laid] {
        // The row count goes up first because the new size is computed from it.
        ++laid.rows;
        laid.cells.resize(cell_index(laid, laid.rows, 0), " ");
        laid.wrapped_after.push_back(0);
    };
    for (const joined_line& line : lines) {
        new_row();
        int column = 0;
        // Runs one step past the last cell so that a cursor behind the line is placed too.
        for (std::size_t at = 0; at <= line.cells.size(); ++at) {
            const bool end = at == line.cells.size();
            if (!end && line.cells[at].empty()) continue;  // behind a wide character, placed with it
            // The width is read from the empty cell that follows, not measured again, so it stays
            // what it was when the character was written.
            const int width = !end && at + 1 < line.cells.size() && line.cells[at + 1].empty() ? 2 : 1;
            // Wrapping waits for a character that needs the room. A line that exactly fills its
            // row adds no empty one, and a cursor behind it lands on the pending wrap.
            if (!end && column + width > columns) {
                laid.wrapped_after.back() = column;
                new_row();
                column = 0;
            }
            // On its character where it goes; behind the line, where the line ends.
            if (at == line.cursor) {
                cursor_row = laid.rows - 1;
                cursor_column = column;
            }
            if (end) break;
            laid.cells[cell_index(laid, laid.rows - 1, column)] = line.cells[at];
            if (width == 2) laid.cells[cell_index(laid, laid.rows - 1, column + 1)].clear();
            column += width;
        }
    }
    // As tmux: the cursor keeps its row where the lines above it grew; the
    // rows they no longer leave room for go off the top. As kitty: the rows
    // stay from the top while the cursor's fits.
    const int kept_row = screen.on_resize == resize_rule::rewrap_keeping_saved_cursor ? cursor_row : screen.row;
    // If narrowing moves the cursor's character from row 5 to row 8, three rows are dropped and
    // the cursor stays on row 5. With the saved-cursor rule none are, unless row 8 lies below the
    // window. The second term keeps the cursor inside the window under either rule.
    const int dropped = std::max(0, std::max(cursor_row - kept_row, cursor_row + 1 - screen.rows));
    terminal_screen resized = blank_screen(screen.rows, columns, screen.encoding, screen.on_resize);
    for (int row = 0; row < screen.rows && row + dropped < laid.rows; ++row) {
        for (int column = 0; column < columns; ++column)
            resized.cells[cell_index(resized, row, column)] = laid.cells[cell_index(laid, row + dropped, column)];
        resized.wrapped_after[static_cast<std::size_t>(row)] = laid.wrapped_after[static_cast<std::size_t>(row) + static_cast<std::size_t>(dropped)];
    }
    resized.row = cursor_row - dropped;
    resized.column = cursor_column;  // columns: the pending wrap, kept
    resized.pending = screen.pending;
    screen = std::move(resized);
}

}  // namespace

void resize_screen(terminal_screen& screen, int columns) {
    // Both resizing functions replace the whole screen with a new one, so these are moved out
    // first. History rows are plain text and keep their old width.
    std::vector<std::string> history = std::move(screen.history);
    std::vector<terminal_screen> hidden_normal_screen = std::move(screen.hidden_normal_screen);
    for (terminal_screen& normal : hidden_normal_screen) {
        const int saved_row = normal.row;
        const int saved_column = normal.column;
        // The hidden screen is resized by its own rule. It hides no further screen, so the
        // recursion ends there.
        resize_screen(normal, columns);
        if (normal.on_resize != resize_rule::rewrap_keeping_saved_cursor) continue;
        // The text has been rewrapped by now, but the cursor goes back to its old row and column,
        // held to the new width.
        normal.row = saved_row;
        normal.column = std::min(saved_column, columns - 1);
    }
    if (screen.on_resize != resize_rule::keep_rows) {
        rewrap(screen, columns);
    } else {
        keep_rows(screen, columns);
    }
    screen.history = std::move(history);
    screen.hidden_normal_screen = std::move(hidden_normal_screen);
}

void feed_screen(terminal_screen& screen, std::string_view bytes) {
    // The tail kept from the last call goes in front. rest only views this string, so the string
    // has to live until the loop ends.
    std::string input = screen.pending + std::string(bytes);
    screen.pending.clear();
    std::string_view rest = input;
    while (!rest.empty()) {
        const char byte = rest.front();
        std::size_t used = 1;
        if (byte == '\x1b') {
            used = escape_length(screen, rest);
        } else if (byte == '\r') {
            screen.column = 0;
        } else if (byte == '\n') {
            line_feed(screen);
        } else if (byte == '\b') {
            // From the pending wrap the cursor first counts as being in the last column, so on 80
            // columns it goes to 78.
            screen.column = std::max(std::min(screen.column, screen.columns - 1) - 1, 0);
        } else if (byte == '\t') {
            // Goes to the next multiple of 8, from 3 to 8 and from 8 to 16, but not past the last
            // column. No cells are written.
            screen.column = std::min((screen.column / 8 + 1) * 8, screen.columns - 1);
        } else if (static_cast<unsigned char>(byte) >= 0x20 && byte != 0x7F) {
            int width = 1;
            used = next_character(screen, rest, width);
            if (used > 0) put_character(screen, rest.substr(0, used), width);
        }
        // Zero means that the rest is an unfinished beginning; it is kept whole and read again
        // from its first byte once more arrives.
        if (used == 0) {
            screen.pending = std::string(rest);
            return;
        }
        rest.remove_prefix(used);
    }
}

std::vector<std::string> screen_rows(const terminal_screen& screen) {
    std::vector<std::string> rows;
    rows.reserve(static_cast<std::size_t>(screen.rows));
    for (int row = 0; row < screen.rows; ++row) rows.push_back(row_text(screen, row));
    return rows;
}

bool on_alternate_screen(const terminal_screen& screen) { return !screen.hidden_normal_screen.empty(); }

std::vector<std::string> normal_screen_lines(const terminal_screen& screen) {
    // The history is held by the shown screen even while the normal one is hidden, so it is taken
    // from there and the rows from the hidden copy.
    std::vector<std::string> lines = screen.history;
    const std::vector<std::string> rows =
        screen_rows(on_alternate_screen(screen) ? screen.hidden_normal_screen.front() : screen);
    lines.insert(lines.end(), rows.begin(), rows.end());
    return lines;
}

std::vector<std::string> rows_of_text(std::string_view text, int rows) {
    std::vector<std::string> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        lines.emplace_back(text.substr(0, end));
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    // Only ever lengthens: a text with more lines than rows keeps them all. A line break at the
    // very end adds no line, so "a\n" on 3 rows gives "a" and two empty ones.
    lines.resize(static_cast<std::size_t>(std::max(rows, static_cast<int>(lines.size()))));
    return lines;
}
