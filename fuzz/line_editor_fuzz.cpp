// Fuzz target: the address prompt's line editing over any run of keys, on a
// terminal model of a fixed width.
//
// Input: one byte choosing the encoding (UTF-8, EUC-JP or Shift_JIS), the
// window's width and the label, then one byte per key: a character from a
// small table (ASCII, full-width and half-width ones of that encoding, and in
// UTF-8 marks and format characters of no width and an emoji), an
// editing key, any other key code, a new width of the window, or Enter.
//
// The echo goes to the project's terminal model with xterm's rules at the
// row's end (the pending wrap, a backspace stopping at column 0, a full-width
// character that does not fit going to the next row), which resizes as xterm
// does, or as a terminal that rewraps its rows, after which the label is
// written again on a cleared screen and the line shown behind it. Checked
// after every key and resize: the screen holds exactly the label
// and the line as the model shows them written plainly, the cursor stands
// where the editor's cursor is in the line, and where the editor says it
// stands (after a resize to the same width that ended the pending wrap
// behind a full row, on that row's last column, until the echo next moves
// it); the echo holds no backspace, so it never counts on one crossing a
// row; the line keeps at most longest_kept_line bytes; Enter leaves the
// screen as it was and the cursor on the row below the line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "console/line_breaks.h"
#include "console/terminal/line_editor.h"
#include "support/plain_prompt.h"
#include "support/terminal_screen.h"

namespace {

void require(bool condition) {
    if (!condition) std::abort();
}

struct encoding_table {
    character_encoding encoding;
    screen_encoding model_encoding;
    std::vector<std::string> characters;  // whole characters the keys type
    std::vector<std::string> labels;      // "アドレス:", "IP:" and none
};

const encoding_table tables[] = {
    // With characters of no width, which join the one before them (a combining
    // mark, the voiced mark, ZWJ, a variation selector), an emoji, a C1
    // control and the line separator.
    {character_encoding::utf8, screen_encoding::utf8,
     {"a", "Z", "7", ".", " ", "日", "ア", "ｱ", "é", "　", "\u0301", "\u3099", "\u200D", "\uFE0F", "\U0001F680",
      "\u0085", "\u2028"},
     {"アドレス:", "IP:", ""}},
    {character_encoding::euc, screen_encoding::euc_jp,
     {"a", "Z", "7", ".", " ", "\xc6\xfc", "\xa5\xa2", "\x8e\xb1", "\x8f\xb0\xa1"},
     {"\xa5\xa2\xa5\xc9\xa5\xec\xa5\xb9:", "IP:", ""}},
    {character_encoding::shift_jis, screen_encoding::shift_jis,
     {"a", "Z", "7", ".", " ", "\x93\xfa", "\x83\x41", "\xb1", "\x81\x40"},
     {"\x83\x41\x83\x68\x83\x8c\x83\x58:", "IP:", ""}},
};

// Around the label's 9 columns, the usual ones, and the narrowest.
constexpr int widths[] = {80, 20, 9, 10, 40, 7, 3, 2, 11, 5};

// The editing keys, as read_key gives them: 0 and a PC code, or one code.
const std::vector<int> editing_keys[] = {
    {0, 75}, {0, 77}, {0, 71}, {0, 79}, {0, 83}, {0, 72}, {0, 80}, {8},
    {127},   {27},    {21},    {0, 59}, {9},    {11},   {12},   {1}, {0, 255},
};

// A screen that grows below as the line does, so that it never scrolls: every
// byte of the label and the line takes at most a column, and a row loses at
// most one at its end. (A screen as tall as the longest line from the start
// would make every check slow.)
void make_room(terminal_screen& screen, std::size_t label_bytes, const line_editor& editor) {
    const int rows = static_cast<int>(label_bytes + editor.size + 8) / (screen.columns - 1) + 4;
    if (rows <= screen.rows) return;
    screen.rows = rows;
    screen.cells.resize(static_cast<std::size_t>(rows) * static_cast<std::size_t>(screen.columns), " ");
    screen.wrapped_after.resize(static_cast<std::size_t>(rows), 0);
}

void carry_out(terminal_screen& screen, const std::string& echo) {
    require(echo.find('\b') == std::string::npos);
    feed_screen(screen, crlf_line_breaks(echo));
}

void require_shown(const terminal_screen& screen, const std::string& label, const line_editor& editor,
                   bool pending_wrap_ended = false) {
    const plain_prompt plain = written_plainly(screen, 0, label, editor);
    require(screen_rows(screen) == screen_rows(plain.screen));
    require(screen.row == plain.cursor_row &&
            screen.column == column_shown(plain.cursor_column, screen.columns, pending_wrap_ended));
    require(editor.terminal_cursor.row == screen.row &&
            column_shown(editor.terminal_cursor.column, screen.columns, pending_wrap_ended) == screen.column);
}

// The next prompt on a screen of its own.
void start_prompt(const encoding_table& table, int columns, const std::string& label, terminal_screen& screen,
                  line_editor& editor) {
    editor = new_line(table.encoding, columns, label);
    screen = blank_screen(1, columns, table.model_encoding);
    make_room(screen, label.size(), editor);
    feed_screen(screen, label);
    require_shown(screen, label, editor);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const encoding_table& table = tables[data[0] % std::size(tables)];
    int columns = widths[(data[0] / std::size(tables)) % std::size(widths)];
    const std::string& label = table.labels[(data[0] / std::size(tables) / std::size(widths)) % table.labels.size()];
    line_history history;
    terminal_screen screen;
    line_editor editor;
    start_prompt(table, columns, label, screen, editor);
    // A resize to the same width ended the pending wrap, and no echo has moved the cursor since.
    bool pending_wrap_ended = false;
    for (std::size_t i = 1; i < size; ++i) {
        const std::size_t choice = data[i];
        std::vector<int> codes;
        std::string echo;
        if (choice < table.characters.size() * 12) {
            for (char byte : table.characters[choice % table.characters.size()])
                codes.push_back(static_cast<signed char>(byte));
        } else if (choice < 236) {
            codes = editing_keys[choice % std::size(editing_keys)];
        } else if (choice < 250) {
            // Half the resizes as xterm, the line shown again from the label's
            // row; half as a terminal that rewraps, the screen drawn again up
            // to the label and the line behind it.
            const bool rewraps = choice >= 243;
            columns = widths[choice % std::size(widths)];
            screen.on_resize = rewraps ? resize_rule::rewrap : resize_rule::keep_rows;
            const int column_before = screen.column;
            resize_screen(screen, columns);
            make_room(screen, label.size(), editor);
            if (rewraps) {
                feed_screen(screen, "\x1b[H\x1b[2J" + label);
                show_line_again(editor, columns, echo);
            } else {
                change_width(editor, columns, echo);
            }
            carry_out(screen, echo);
            if (rewraps || !echo.empty()) {
                pending_wrap_ended = false;
            } else if (column_before == columns && screen.column == columns - 1) {
                pending_wrap_ended = true;
            }
            require_shown(screen, label, editor, pending_wrap_ended);
            continue;
        } else {
            codes = {13};  // Enter
        }
        line_outcome outcome = line_outcome::editing;
        for (int code : codes) outcome = edit_line(editor, history, code, echo);
        const std::string line = line_text(editor);
        require(line.size() == editor.size && line.size() <= longest_kept_line);
        require(editor.cursor <= editor.characters.size());
        make_room(screen, label.size(), editor);
        if (outcome == line_outcome::delivered) {
            const plain_prompt plain = written_plainly(screen, 0, label, editor);
            carry_out(screen, echo);
            require(screen_rows(screen) == screen_rows(plain.screen));
            require(screen.row == plain.last_row + 1 && screen.column == 0);
            start_prompt(table, columns, label, screen, editor);
            pending_wrap_ended = false;
            continue;
        }
        require(outcome == line_outcome::editing);
        carry_out(screen, echo);
        if (!echo.empty()) pending_wrap_ended = false;
        require_shown(screen, label, editor, pending_wrap_ended);
    }
    return 0;
}
