/*
 * Supplies scripted prompt edits at changing window widths, and lays out a prompt in one plain
 * pass for comparison. The layout starts on a blank terminal model: the lines above the label are
 * fed first, and the row they end on tells written_plainly where the label and line begin. Cursor
 * positions count whole characters as utf8_clusters splits them, not bytes or columns.
 */
#include "support/resize_cases.h"

#include <utility>

#include "console/character_encoding.h"
#include "console/line_breaks.h"
#include "support/plain_prompt.h"
#include "support/terminal_screen.h"

namespace {

std::string repeated(std::string_view piece, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += piece;
    return text;
}

// 150 characters: more than two rows of 80 behind the label.
std::string long_line() {
    std::string line;
    // Numbering the parts keeps stretches of the line distinguishable. Ten parts of 14 characters
    // make 140, part10 brings it to 155, and the resize cuts it to 150.
    for (int part = 0; line.size() < 150; ++part) line += "part" + std::to_string(part) + ".example-";
    line.resize(150);
    return line;
}

// The line's whole characters: a character of no width joins the one before it.
std::vector<std::string> utf8_clusters(std::string_view text) {
    std::vector<std::string> characters;
    for (char byte : text) {
        // A UTF-8 continuation byte has the top bits 10 and belongs to the character already
        // begun; at the very start it gets an entry of its own.
        if ((static_cast<unsigned char>(byte) & 0xC0) == 0x80 && !characters.empty()) {
            characters.back() += byte;
        } else {
            characters.emplace_back(1, byte);
        }
    }
    std::vector<std::string> clusters;
    for (std::string& character : characters) {
        // か, U+3099, た come out as two clusters, which is why the table puts the cursor at 2
        // behind that line.
        if (!clusters.empty() && display_width(character_encoding::utf8, character) == 0) {
            clusters.back() += character;
        } else {
            clusters.push_back(std::move(character));
        }
    }
    return clusters;
}

const std::string home = "\x1b[H";
const std::string right = "\x1b[C";
const std::string sixty = repeated("0123456789", 6);
const std::string wide_line = "アイウエオカキクケコサシスセソタチツテト";  // 20 characters, 40 columns
// The literal is split before b because b is a hex digit and would otherwise be read as part of
// the \x80 escape.
const std::string rocket_line = "a\xF0\x9F\x9A\x80" "b";                // a, U+1F680 (two columns), b
const std::string nfd_kana_line = "\xE3\x81\x8B\xE3\x82\x99\xE3\x81\x9F";  // か U+3099 た
const std::string zwj_line = "a\xE2\x80\x8D" "b";                        // a, ZWJ, b

}  // namespace

const std::vector<std::string> ping_prompt_lines = {
    "目的のサーバーアドレスを入力してください。（例:www.example.com)"};
const std::string ping_label = "アドレス:";

const std::vector<resize_case>& prompt_resize_cases() {
    // Steps of a case build on each other, so an empty typed string only resizes. At 21 columns
    // the label takes 9, leaving room for six wide characters; the next row holds ten and has one
    // column over.
    static const std::vector<resize_case> cases = {
        {"narrowed mid-line", {{"www.example.com", 20, "www.example.com", 15}}},
        {"150 characters, narrower, wider, narrowest and back",
         {{long_line(), 40, long_line(), 150},
          {"", 120, long_line(), 150},
          {"", 20, long_line(), 150},
          {"", 80, long_line(), 150}}},
        {"the cursor inside the line stays on its character",
         {{sixty + home + repeated(right, 10), 30, sixty, 10},
          {"X", 100, sixty.substr(0, 10) + "X" + sixty.substr(10), 11}}},
        {"wide characters where one does not fit in the last column",
         {{wide_line, 21, wide_line, 20}, {home + right, 80, wide_line, 1}}},
        {"an emoji of two columns, then an insert at the start",
         {{rocket_line, 20, rocket_line, 3}, {home + "X", 80, "X" + rocket_line, 1}}},
        {"a kana and its combining mark are one character",
         {{nfd_kana_line, 20, nfd_kana_line, 2}, {home + "X", 80, "X" + nfd_kana_line, 1}}},
        {"a zero-width joiner joins the character before it",
         {{zwj_line, 20, zwj_line, 2}, {home + "X", 80, "X" + zwj_line, 1}}},
    };
    return cases;
}

plain_screen prompt_written_plainly(int rows, int columns, std::string_view line, std::size_t cursor) {
    terminal_screen above = blank_screen(rows, columns);
    for (const std::string& prompt_line : ping_prompt_lines) feed_screen(above, crlf_line_breaks(prompt_line + "\n"));
    line_editor editor;
    editor.characters = utf8_clusters(line);
    editor.cursor = cursor;
    const plain_prompt plain = written_plainly(above, above.row, ping_label, editor);
    plain_screen expected{screen_rows(plain.screen), plain.cursor_row, plain.cursor_column};
    const std::vector<std::string> above_rows = screen_rows(above);
    // Rows above the label come from the first screen, whatever the plain one holds there.
    for (int row = 0; row < above.row; ++row) expected.rows[static_cast<std::size_t>(row)] = above_rows[static_cast<std::size_t>(row)];
    return expected;
}
