// The address prompt's echo as a person sees it, on the project's terminal
// model of a fixed width (xterm's rules at the row's end): after every key the
// screen shows the prompt line, then the label and the line exactly as a
// terminal shows them written plainly, and the cursor stands on the character
// the editor's cursor is before. At 80, 40 and 20 columns, and through resizes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "console/line_breaks.h"
#include "console/terminal/line_editor.h"
#include "support/case_names.h"
#include "support/editor_keys.h"
#include "support/plain_prompt.h"
#include "support/terminal_screen.h"

namespace {

using case_printing::PrintTo;  // NOLINT(misc-unused-using-decls): GoogleTest finds it by the case type

using namespace editor_keys;

constexpr int screen_height = 40;
const std::string prompt_line = "目的のサーバーアドレスを入力してください。（例:www.example.com)";
const std::string label = "アドレス:";

// The longest address PING takes, 122 characters.
const std::string longest_address =
    "host-0123456789.example-0123456789.example-0123456789.example-0123456789.example-0123456789.example-"
    "0123456789.example.com";

struct prompt_on_screen {
    terminal_screen screen;
    terminal_screen prompt_only;  // the same screen with the prompt line alone: what stays above the label
    int label_row = 0;
    line_editor editor;
    line_history history;
    bool pending_wrap_ended = false;  // by a resize, and no echo has moved the cursor since
};

prompt_on_screen start_prompt(int columns) {
    prompt_on_screen prompt;
    prompt.screen = blank_screen(screen_height, columns);
    feed_screen(prompt.screen, crlf_line_breaks(prompt_line + "\n"));
    prompt.prompt_only = prompt.screen;
    prompt.label_row = prompt.screen.row;
    feed_screen(prompt.screen, label);
    prompt.editor = new_line(character_encoding::utf8, columns, label);
    return prompt;
}

// Everything the prompt shows has to be shown by the echo of each key alone.
line_outcome press(prompt_on_screen& prompt, int code) {
    std::string echo;
    const line_outcome outcome = edit_line(prompt.editor, prompt.history, code, echo);
    feed_screen(prompt.screen, crlf_line_breaks(echo));
    if (!echo.empty()) prompt.pending_wrap_ended = false;
    return outcome;
}

void resize(prompt_on_screen& prompt, int columns) {
    const int column_before = prompt.screen.column;
    resize_screen(prompt.screen, columns);
    resize_screen(prompt.prompt_only, columns);
    std::string echo;
    change_width(prompt.editor, columns, echo);
    feed_screen(prompt.screen, crlf_line_breaks(echo));
    if (!echo.empty()) {
        prompt.pending_wrap_ended = false;
    } else if (column_before == columns && prompt.screen.column == columns - 1) {
        prompt.pending_wrap_ended = true;
    }
}

struct expected_screen {
    std::vector<std::string> rows;
    int row = 0;  // the cursor's
    int column = 0;
    int last_row = 0;  // the line's
};

// The rows above the label as they were, then the label and the line written plainly.
expected_screen written_plainly(const prompt_on_screen& prompt) {
    const plain_prompt plain = written_plainly(prompt.screen, prompt.label_row, label, prompt.editor);
    expected_screen expected{screen_rows(plain.screen), plain.cursor_row, plain.cursor_column, plain.last_row};
    const std::vector<std::string> above = screen_rows(prompt.prompt_only);
    std::copy(above.begin(), above.begin() + prompt.label_row, expected.rows.begin());
    return expected;
}

void expect_shown(const prompt_on_screen& prompt, const std::string& context) {
    const expected_screen expected = written_plainly(prompt);
    ASSERT_EQ(screen_rows(prompt.screen), expected.rows) << context;
    const int columns = prompt.screen.columns;
    ASSERT_EQ(prompt.screen.row, expected.row) << context;
    ASSERT_EQ(prompt.screen.column, column_shown(expected.column, columns, prompt.pending_wrap_ended)) << context;
    // The editor's own idea of the cursor follows the terminal's.
    ASSERT_EQ(prompt.editor.terminal_cursor.row + prompt.label_row, prompt.screen.row) << context;
    ASSERT_EQ(column_shown(prompt.editor.terminal_cursor.column, columns, prompt.pending_wrap_ended),
              prompt.screen.column)
        << context;
}

// Types the keys, checking the screen after each; Enter leaves the cursor at
// the start of the row below the line, the screen unchanged.
void type_and_check(prompt_on_screen& prompt, const typed_keys& typed, const std::string& context) {
    for (std::size_t i = 0; i < typed.codes.size(); ++i) {
        const std::string where = context + ", key " + std::to_string(i);
        const expected_screen before = written_plainly(prompt);
        if (press(prompt, typed.codes[i]) != line_outcome::editing) {
            EXPECT_EQ(screen_rows(prompt.screen), before.rows) << where;
            EXPECT_EQ(prompt.screen.row, before.last_row + 1) << where;
            EXPECT_EQ(prompt.screen.column, 0) << where;
            return;
        }
        expect_shown(prompt, where);
        if (testing::Test::HasFatalFailure()) return;
    }
}

struct screen_case {
    const char* name;
    std::vector<std::string> earlier_lines;  // for Up and Down
    typed_keys typed;
    std::string line;  // delivered
};

class PromptScreen : public testing::TestWithParam<std::tuple<screen_case, int>> {};

TEST_P(PromptScreen, ShowsExactlyTheLineAfterEveryKey) {
    const auto& [c, columns] = GetParam();
    prompt_on_screen prompt = start_prompt(columns);
    prompt.history.lines = c.earlier_lines;
    type_and_check(prompt, c.typed, c.name);
    EXPECT_EQ(line_text(prompt.editor), c.line);
}

const std::string a110(110, 'a');

std::string repeated_text(const std::string& part, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += part;
    return text;
}

// e, a combining acute accent, か, the combining voiced mark, and a rocket, count times.
std::string repeated_clusters(int count) { return repeated_text("e\u0301か\u3099\U0001F680", count); }
const std::string wide_and_narrow = "日本a語テスト1ネットワーク2ア";  // full-width characters at every parity
const std::string family = "\U0001F468\u200D\U0001F469\u200D\U0001F467";  // one cluster of 6 columns

const screen_case screen_cases[] = {
    {"home_then_insert", {}, {typed_keys::bytes(a110), home, "Z\r"}, "Z" + a110},
    {"backspaces_across_rows", {}, {typed_keys::bytes(std::string(95, 'b')), typed_keys::repeated("\b", 25), "\r"},
     std::string(70, 'b')},
    {"escape_clears_every_row", {}, {typed_keys::bytes(std::string(100, 'x')), "\x1bnew\r"}, "new"},
    {"ctrl_u_from_the_middle", {}, {typed_keys::bytes(std::string(130, 'y')), typed_keys::repeated(left, 50), "\x15q\r"}, "q"},
    {"the_longest_address_edited_across_the_wrap", {},
     {typed_keys::bytes(longest_address), typed_keys::repeated(left, 30), typed_keys::repeated(delete_key, 3), "abc", home,
      typed_keys::repeated(right, 70), "\b\b", "XY", end, "\b", typed_keys::repeated(left, 62), typed_keys::repeated(right, 5), "\r"},
     longest_address.substr(0, 68) + "XY" + longest_address.substr(70, 22) + "abc" + longest_address.substr(95, 26)},
    {"full_width_characters_at_the_row_ends", {},
     {typed_keys::bytes(wide_and_narrow + wide_and_narrow + wide_and_narrow), home, "x", typed_keys::repeated(right, 9), "\b",
      typed_keys::repeated(delete_key, 2), end, typed_keys::repeated("\b", 3), "\r"},
     "x日本a語テスト1ワーク2ア" + wide_and_narrow + "日本a語テスト1ネットワー"},
    // Each shift by one column puts a narrow character in a row's last column
    // somewhere, and a full-width one where that no longer fits.
    {"shifting_by_one_across_the_row_ends", {},
     {typed_keys::bytes(std::string(11, 'b') + wide_and_narrow + std::string(31, 'c') + wide_and_narrow), home,
      typed_keys::repeated(delete_key, 6), "xxxxxxxxxxxxxxxx", "\r"},
     "xxxxxxxxxxxxxxxx" + std::string(5, 'b') + wide_and_narrow + std::string(31, 'c') + wide_and_narrow},
    {"recalled_lines_longer_and_shorter", {longest_address, "short"},
     {"typed", up, up, down, up, home, delete_key, down, down, "\r"}, "typed"},
    // Pasted lines whose characters take 2 or 0 columns, edited from their
    // start: what is shown is the line held, the label untouched.
    {"emoji_edited_from_the_start", {}, {"a\U0001F680b", home, "X", end, left, "\b\r"}, "Xab"},
    {"nfd_kana_edited_from_the_start", {}, {"か\u3099た", home, "X", right, "\b\r"}, "Xた"},
    {"zwj_edited_from_the_start", {}, {"a\u200Db", home, "X", right, delete_key, "\r"}, "Xa\u200D"},
    {"marks_across_the_row_ends", {},
     {typed_keys::repeated("e\u0301か\u3099\U0001F680", 30), home, "x", typed_keys::repeated(right, 17), "\b\u0302",
      typed_keys::repeated(delete_key, 3), end, "\u0301", typed_keys::repeated(left, 5), "\b\r"},
     "x" + repeated_clusters(5) + "e\u0301\u0302\U0001F680" + repeated_clusters(21) + "か\u3099\U0001F680" +
         "e\u0301か\u3099\U0001F680\u0301"},
    // A cluster wider than a full-width character that does not fit in the
    // rest of a row goes to the next one whole, its characters kept together.
    {"clusters_of_six_columns_at_the_row_ends", {},
     {typed_keys::repeated(typed_keys::bytes("a" + family), 15), home, "x", right, right, "\b", end, "\b", "\r"},
     "xa" + repeated_text("a" + family, 13) + "a"},
    {"tab_vertical_tab_and_form_feed_shown_as_blanks", {}, {typed_keys::bytes(std::string(75, 't')), "\ta\vb\fc", home, "\t\r"},
     "\t" + std::string(75, 't') + "\ta\vb\fc"},
};

INSTANTIATE_TEST_SUITE_P(
    Widths, PromptScreen, testing::Combine(testing::ValuesIn(screen_cases), testing::Values(80, 40, 20)),
    [](const testing::TestParamInfo<std::tuple<screen_case, int>>& case_info) {
        return std::string(std::get<0>(case_info.param).name) + "_" + std::to_string(std::get<1>(case_info.param));
    });

// A resize while the line is edited, wider and narrower, below the label's
// width too: the line is shown again whole from its first row, the cursor
// where it was in the line, nothing typed lost. The model keeps every row as
// it was, cut to the new width, as xterm does.
TEST(PromptScreen, AResizeShowsTheLineAgainFromItsFirstRow) {
    prompt_on_screen prompt = start_prompt(80);
    type_and_check(prompt, {typed_keys::bytes(longest_address), home, typed_keys::repeated(right, 50)}, "typed at 80");
    const struct {
        int columns = 0;
        typed_keys then;
    } steps[] = {
        {40, "Z"}, {20, {typed_keys::repeated(right, 30), "\b"}}, {6, {"ab", end}}, {5, left}, {100, {home, "W"}},
        {33, {end, "\b"}}, {81, ""}, {80, typed_keys::repeated(left, 3)},
    };
    for (const auto& step : steps) {
        const std::string context = "at " + std::to_string(step.columns) + " columns";
        resize(prompt, step.columns);
        expect_shown(prompt, context + ", resized");
        type_and_check(prompt, step.then, context);
    }
    std::string line = "W";  // built by appending: MinGW's -O3 warns wrongly about a string put in front
    line += longest_address.substr(0, 50) + "Z" + longest_address.substr(50, 29) + "ab" + longest_address.substr(80, 41);
    EXPECT_EQ(line_text(prompt.editor), line);
}

TEST(PromptScreen, TheSameWidthAgainWritesNothing) {
    prompt_on_screen prompt = start_prompt(80);
    type_and_check(prompt, typed_keys::bytes(longest_address), "typed");
    std::string echo;
    change_width(prompt.editor, 80, echo);
    EXPECT_EQ(echo, "");
    change_width(prompt.editor, 0, echo);  // unknown: 80
    EXPECT_EQ(echo, "");
}

// On a window narrower than a cluster, the cluster starts a row and goes on
// to the next rows where its next character does not fit, as a terminal
// puts its characters, and the editor knows where it ends.
TEST(PromptScreen, AClusterWiderThanTheWindowGoesOnWhereItsCharactersDoNotFit) {
    for (int columns : {5, 4, 3}) {
        const std::string context = std::to_string(columns) + " columns";
        prompt_on_screen prompt = start_prompt(columns);
        type_and_check(prompt, {typed_keys::bytes("a" + family + "b"), left, left, "x", end, "\b", home, delete_key, "\r"},
                       context);
        EXPECT_EQ(line_text(prompt.editor), "x" + family) << context;
    }
}

// A resize that keeps the width (only the height changed) may end the
// pending wrap behind a full row, as xterm does: nothing is drawn again, the
// cursor stands on the row's last column, where the pending wrap showed it,
// keys that do not move it write nothing, and the next characters still go
// to the next row, which the editor breaks itself. Behind typed text, and
// behind a label that fills the row alone.
TEST(PromptScreen, AResizeToTheSameWidthThatEndsThePendingWrapChangesNothing) {
    const struct {
        const char* name;
        int columns;
        std::string typed;
        std::string line;  // delivered after the keys below
    } cases[] = {
        {"typed up to the last column", 80, std::string(71, 'a'), std::string(69, 'a') + "bcd"},
        {"the label alone fills the row", 9, "", "cd"},
    };
    for (const auto& c : cases) {
        prompt_on_screen prompt = start_prompt(c.columns);
        type_and_check(prompt, typed_keys::bytes(c.typed), c.name);
        ASSERT_EQ(prompt.editor.terminal_cursor.column, c.columns) << c.name;
        const std::vector<std::string> before = screen_rows(prompt.screen);
        resize(prompt, c.columns);
        ASSERT_TRUE(prompt.pending_wrap_ended) << c.name;
        EXPECT_EQ(screen_rows(prompt.screen), before) << c.name;
        // Still the pending wrap, where a terminal that kept it has the cursor.
        EXPECT_EQ(prompt.editor.terminal_cursor.column, c.columns) << c.name;
        expect_shown(prompt, std::string(c.name) + ", resized");
        type_and_check(prompt, {end, right, "bc", left, left, "\b", home, delete_key, end, "d\r"},
                       std::string(c.name) + ", after the resize");
        EXPECT_EQ(line_text(prompt.editor), c.line) << c.name;
    }
}

// Where the screen is not held whole (below a command's output), a resize
// draws the label and the line again from the row the cursor's rows began
// on. A terminal that rewraps its rows when it narrows splits the rows
// above the cursor's: their first parts stay above the new drawing, as they
// cannot be told from the rows above the label, which are never erased.
TEST(PromptScreen, ANarrowerRewrappingTerminalKeepsTheRowsAboveTheCursorsRow) {
    prompt_on_screen prompt = start_prompt(80);
    prompt.screen.on_resize = resize_rule::rewrap;
    type_and_check(prompt, typed_keys::bytes(longest_address), "typed at 80");
    resize_screen(prompt.screen, 40);
    const std::vector<std::string> rewrapped = screen_rows(prompt.screen);
    std::string echo;
    change_width(prompt.editor, 40, echo);
    feed_screen(prompt.screen, crlf_line_breaks(echo));
    // The label and the 122 characters on 40 columns: 9 + 31, 40, 40, 11.
    const std::string whole = label + longest_address;
    const std::size_t label_bytes = label.size();
    const std::vector<std::string> drawn = {whole.substr(0, label_bytes + 31), longest_address.substr(31, 40),
                                            longest_address.substr(71, 40), longest_address.substr(111)};
    const std::vector<std::string> rows = screen_rows(prompt.screen);
    ASSERT_EQ(prompt.screen.column, 11);
    const int first = prompt.screen.row - 3;
    ASSERT_GE(first, 0);
    for (int row = 0; row < first; ++row)
        EXPECT_EQ(rows[static_cast<std::size_t>(row)], rewrapped[static_cast<std::size_t>(row)]) << "row " << row;
    for (std::size_t row = 0; row < drawn.size(); ++row)
        EXPECT_EQ(rows[static_cast<std::size_t>(first) + row], drawn[row]) << "row " << row << " of the prompt";
    for (std::size_t row = static_cast<std::size_t>(first) + drawn.size(); row < rows.size(); ++row)
        EXPECT_EQ(rows[row], "") << "row " << row;
}

// Terminals that draw an emoji sequence as one picture give it other
// columns than the editor counts (kitty: a skin-toned emoji and a family
// two, a heart with the emoji selector two), and a terminal in a CJK locale
// may draw East Asian ambiguous characters two columns wide. Typed behind
// the label, passed with Left, a letter put before it, Home, Right, Delete,
// the line cleared and typed again: the label and the rows above stay
// whole, and the line cleared shows exactly what was typed then.
TEST(PromptScreen, ATerminalThatCountsAClusterItsOwnWayKeepsTheLabelAndTheRowsAbove) {
    const struct {
        const char* name;
        std::string cluster;
        int (*own_width)(std::string_view character);
    } cases[] = {
        {"skin tone drawn within its emoji", "\U0001F44D\U0001F3FD",
         [](std::string_view character) { return character == "\U0001F3FD" ? 0 : -1; }},
        {"heart made wide by the emoji selector", "\u2764\uFE0F",
         [](std::string_view character) { return character == "\uFE0F" ? 1 : -1; }},
        {"family drawn as one", "\U0001F468\u200D\U0001F469\u200D\U0001F467",
         [](std::string_view character) { return character == "\U0001F469" || character == "\U0001F467" ? 0 : -1; }},
        {"flag drawn in one column", "\U0001F1EF\U0001F1F5",
         [](std::string_view character) { return character == "\U0001F1F5" ? 0 : -1; }},
        // mlterm in a Japanese locale: East Asian ambiguous characters two columns wide.
        {"ambiguous characters drawn two columns wide", "\u2460\u25CB\u2605\u03B1",
         [](std::string_view character) {
             return character == "\u2460" || character == "\u25CB" || character == "\u2605" || character == "\u03B1" ? 2 : -1;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        prompt_on_screen prompt = start_prompt(80);
        prompt.screen.own_width = c.own_width;
        const std::vector<std::string> above = screen_rows(prompt.prompt_only);
        const auto label_and_above_whole = [&] {
            const std::vector<std::string> rows = screen_rows(prompt.screen);
            const auto row = static_cast<std::size_t>(prompt.label_row);
            EXPECT_TRUE(std::equal(rows.begin(), rows.begin() + prompt.label_row, above.begin()));
            EXPECT_TRUE(rows[row].starts_with(label)) << rows[row];
        };
        for (const typed_keys& keys :
             {typed_keys::bytes("1" + c.cluster + "2"), left, left, typed_keys("x"), home, right, right, delete_key}) {
            for (int code : keys.codes) press(prompt, code);
            label_and_above_whole();
        }
        for (int code : typed_keys("\x15ok").codes) press(prompt, code);  // Ctrl+U, then "ok"
        label_and_above_whole();
        EXPECT_EQ(screen_rows(prompt.screen)[static_cast<std::size_t>(prompt.label_row)], label + "ok");
        EXPECT_EQ(prompt.screen.column, 9 + 2);  // behind the label's 9 columns and "ok"
    }
}

}  // namespace
