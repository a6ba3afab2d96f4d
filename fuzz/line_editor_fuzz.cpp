// Fuzz target: the address prompt's line editing over any run of keys.
//
// Input: one byte choosing the encoding (UTF-8, EUC-JP or Shift_JIS), then
// one byte per key: a character from a small table (ASCII, full-width and
// half-width ones of that encoding), or an editing key, or any other key code.
//
// Checked after every key against a model screen that carries out the echo
// (characters in cells of their display width, backspace one cell left):
// the screen shows exactly the line, and the cursor stands behind the
// characters before it; the echo never holds an ESC; the line keeps at most
// longest_kept_line bytes; Enter delivers what the screen shows.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "console/line_editor.h"

namespace {

void require(bool condition) {
    if (!condition) std::abort();
}

struct encoding_table {
    character_encoding encoding;
    std::vector<std::string> characters;  // whole characters the keys type
};

const encoding_table tables[] = {
    {character_encoding::utf8, {"a", "Z", "7", ".", " ", "日", "ア", "ｱ", "é", "　"}},
    {character_encoding::euc, {"a", "Z", "7", ".", " ", "\xc6\xfc", "\xa5\xa2", "\x8e\xb1", "\x8f\xb0\xa1"}},
    {character_encoding::shift_jis, {"a", "Z", "7", ".", " ", "\x93\xfa", "\x83\x41", "\xb1", "\x81\x40"}},
};

// The editing keys, as read_key gives them: 0 and a PC code, or one code.
const std::vector<int> editing_keys[] = {
    {0, 75}, {0, 77}, {0, 71}, {0, 79}, {0, 83}, {0, 72}, {0, 80}, {8}, {127}, {27}, {21}, {0, 59}, {9}, {1}, {0, 255},
};

// A screen line of cells; a full-width character fills its first cell and
// leaves the second empty ("").
struct model_screen {
    std::vector<std::string> cells;
    std::size_t column = 0;
};

void carry_out(model_screen& screen, const encoding_table& table, std::string_view echo) {
    while (!echo.empty()) {
        require(echo.front() != '\x1b');
        if (echo.front() == '\b') {
            require(screen.column > 0);
            --screen.column;
            echo.remove_prefix(1);
            continue;
        }
        // The longest table character the echo starts with (ASCII ones are one byte).
        std::string_view character;
        for (const std::string& candidate : table.characters) {
            if (echo.starts_with(candidate) && candidate.size() > character.size()) character = candidate;
        }
        require(!character.empty());
        const auto width = static_cast<std::size_t>(display_width(table.encoding, character));
        if (screen.cells.size() < screen.column + width) screen.cells.resize(screen.column + width);
        screen.cells[screen.column] = std::string(character);
        if (width == 2) screen.cells[screen.column + 1] = "";
        screen.column += width;
        echo.remove_prefix(character.size());
    }
}

// What the screen shows from its first cell: blanks at the end left out.
std::string shown(const model_screen& screen) {
    std::string text;
    for (const std::string& cell : screen.cells) text += cell;
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

std::string without_trailing_blanks(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const encoding_table& table = tables[data[0] % std::size(tables)];
    line_editor editor;
    editor.encoding = table.encoding;
    line_history history;
    model_screen screen;
    for (std::size_t i = 1; i < size; ++i) {
        const std::size_t choice = data[i];
        std::vector<int> codes;
        if (choice < table.characters.size() * 16) {
            for (char byte : table.characters[choice % table.characters.size()])
                codes.push_back(static_cast<signed char>(byte));
        } else if (choice < 250) {
            codes = editing_keys[choice % std::size(editing_keys)];
        } else {
            codes = {13};  // Enter: a new line and a new screen line
        }
        std::string echo;
        line_outcome outcome = line_outcome::editing;
        for (int code : codes) outcome = edit_line(editor, history, code, echo);
        if (outcome == line_outcome::delivered) {
            require(!echo.empty() && echo.back() == '\n');
            echo.pop_back();
            carry_out(screen, table, echo);
            require(without_trailing_blanks(line_text(editor)) == shown(screen));
            editor = line_editor{};
            editor.encoding = table.encoding;
            screen = model_screen{};
            continue;
        }
        require(outcome == line_outcome::editing);
        carry_out(screen, table, echo);
        const std::string line = line_text(editor);
        require(line.size() == editor.size && line.size() <= longest_kept_line);
        require(editor.cursor <= editor.characters.size());
        require(without_trailing_blanks(line) == shown(screen));
        std::size_t cursor_column = 0;
        for (std::size_t c = 0; c < editor.cursor; ++c)
            cursor_column += static_cast<std::size_t>(display_width(table.encoding, editor.characters[c]));
        require(screen.column == cursor_column);
    }
    return 0;
}
