// The program in a real terminal that rewraps its rows on a resize, tmux:
// the same table of typed keys and changes of width as the terminal model
// runs, read back from tmux's own screen. After every step the window shows
// the prompt's line once, the label and the line held once, and the cursor
// on its character, and tmux's history keeps no copy of them; a menu cut by
// a narrower window comes back whole.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/resize_cases.h"
#include "support/terminal_screen.h"
#include "test_environment.h"
#include "tmux_terminal.h"

namespace {

std::string shown(const tmux_screen& screen) {
    std::string text;
    for (const std::string& row : screen.rows) text += row + "|\n";
    return text + "cursor " + std::to_string(screen.cursor_row) + "," + std::to_string(screen.cursor_column);
}

template <typename Wanted>
tmux_screen wait_for_screen(const tmux_terminal& terminal, Wanted wanted, int rows = resize_case_rows) {
    return wait_for_tmux_screen(terminal, wanted, rows);
}

void start_program(tmux_terminal& terminal) {
    ASSERT_TRUE(start_tmux(terminal, resize_case_start_columns, resize_case_rows, tmux_program_environment(),
                           {NETOMIRU_PROGRAM}));
    const auto menu_shown = [](const tmux_screen& screen) { return contains_row(screen, "(*)PING"); };
    ASSERT_TRUE(menu_shown(wait_for_screen(terminal, menu_shown))) << "the main menu";
}

// tmux keeps a zero-width joiner in its cells only between emoji; elsewhere
// capture-pane shows the line without it, though the cursor stands as wanted.
std::string without_lone_joiner(std::string row) {
    const std::string joiner = "\xE2\x80\x8D";
    for (std::size_t at = row.find(joiner); at != std::string::npos; at = row.find(joiner, at)) row.erase(at, joiner.size());
    return row;
}

void expect_prompt(const tmux_terminal& terminal, int width, const resize_step& step) {
    plain_screen wanted = prompt_written_plainly(resize_case_rows, width, step.line, step.cursor);
    for (std::string& row : wanted.rows) row = without_lone_joiner(row);
    const auto as_wanted = [&](const tmux_screen& screen) {
        return screen.rows == wanted.rows && screen.cursor_row == wanted.cursor_row &&
               screen.cursor_column == wanted.cursor_column;
    };
    const tmux_screen screen = wait_for_screen(terminal, as_wanted);
    ASSERT_TRUE(as_wanted(screen)) << "tmux shows\n" << shown(screen) << ", wanted " << wanted.cursor_row << ","
                                   << wanted.cursor_column;
}

TEST(ResizeInTmux, ShowsTheWholePromptOnceOnTheNewWidth) {
    for (const resize_case& test : prompt_resize_cases()) {
        SCOPED_TRACE(test.name);
        tmux_terminal terminal;
        ASSERT_NO_FATAL_FAILURE(start_program(terminal));
        ASSERT_TRUE(type_in_tmux(terminal, "\r"));
        const auto at_ping = [](const tmux_screen& screen) { return contains_row(screen, "(*)目的のサーバー"); };
        ASSERT_TRUE(at_ping(wait_for_screen(terminal, at_ping)));
        ASSERT_TRUE(type_in_tmux(terminal, "\r"));
        int width = resize_case_start_columns;
        for (const resize_step& step : test.steps) {
            SCOPED_TRACE("to " + std::to_string(step.columns) + " columns");
            ASSERT_TRUE(type_in_tmux(terminal, step.typed));
            ASSERT_NO_FATAL_FAILURE(expect_prompt(terminal, width, step));
            width = step.columns;
            ASSERT_TRUE(resize_tmux(terminal, width, resize_case_rows));
            ASSERT_NO_FATAL_FAILURE(expect_prompt(terminal, width, step));
            // The rows tmux rewrapped, or pushed up by the clear, are not kept above the window either.
            const std::string history = tmux_history(terminal);
            EXPECT_EQ(history.find(ping_label), std::string::npos) << "tmux's history holds\n" << history;
        }
    }
}

// The model's rewrapping resize is tmux's: the same bytes, written by a
// program that then only waits, show the same rows and cursor in both
// before and after the window changes its width.
TEST(ResizeInTmux, TheModelRewrapsAsTmuxDoes) {
    struct model_case {
        const char* name;
        std::string bytes;  // on a window 10 by 6
        int columns;
    };
    const model_case cases[] = {
        {"narrower: a wrapped line takes more rows", "0123456789ab\r\nxyz", 4},
        {"wider: the wrapped rows join, a broken line stays broken", "0123456789ab\r\nxyz", 16},
        {"the cursor inside a wrapped line moves with its character", "0123456789abcdef\x1b[2;3H", 4},
        {"a wide character that does not fit goes to the next row", "1234ネ5678", 5},
        {"a wide character left at a row's end joins the line again", "123456789ネ", 14},
        {"more rows than the window: the top ones go", "0123456789012345678901234567890123456789", 5},
        {"an erase to the row's end breaks the line", "0123456789ab\x1b[1;5H\x1b[K\x1b[2;3H", 4},
        {"a line the program broke at a full row stays broken", "0123456789\r\nab", 16},
    };
    constexpr int rows = 6;
    for (const model_case& test : cases) {
        SCOPED_TRACE(test.name);
        tmux_terminal terminal;
        ASSERT_TRUE(start_tmux(terminal, 10, rows, tmux_program_environment(),
                               {"/bin/sh", "-c", "printf %s \"$1\"; exec cat", "sh", test.bytes}));
        terminal_screen model = blank_screen(rows, 10, screen_encoding::utf8, resize_rule::rewrap);
        feed_screen(model, test.bytes);
        const auto as_model = [&model](const tmux_screen& screen) {
            std::vector<std::string> model_rows = screen_rows(model);
            return screen.rows == model_rows && screen.cursor_row == model.row && screen.cursor_column == model.column;
        };
        const tmux_screen written = wait_for_screen(terminal, as_model, rows);
        ASSERT_TRUE(as_model(written)) << "tmux shows\n" << shown(written);
        ASSERT_TRUE(resize_tmux(terminal, test.columns, rows));
        resize_screen(model, test.columns);
        const tmux_screen resized = wait_for_screen(terminal, as_model, rows);
        std::string model_shows;
        for (const std::string& row : screen_rows(model)) model_shows += row + "|\n";
        EXPECT_TRUE(as_model(resized)) << "tmux shows\n" << shown(resized) << "\nthe model\n" << model_shows
                                       << "cursor " << model.row << "," << model.column;
    }
}

// The rows of a screen written plainly, one after another, on a cleared
// screen columns wide: what a menu shows when it is drawn on that width.
std::vector<std::string> rows_written_plainly(const std::vector<std::string>& rows, int columns) {
    std::size_t used = rows.size();
    while (used > 0 && rows[used - 1].empty()) --used;
    terminal_screen screen = blank_screen(resize_case_rows, columns);
    for (std::size_t row = 0; row < used; ++row) feed_screen(screen, rows[row] + (row + 1 < used ? "\r\n" : ""));
    return screen_rows(screen);
}

TEST(ResizeInTmux, AMenuCutByANarrowerWindowComesBackWhole) {
    tmux_terminal terminal;
    ASSERT_NO_FATAL_FAILURE(start_program(terminal));
    const tmux_screen at_80 = read_tmux_screen(terminal, resize_case_rows);
    ASSERT_TRUE(at_80.read);
    const std::vector<std::string> wanted_at_30 = rows_written_plainly(at_80.rows, 30);
    ASSERT_TRUE(resize_tmux(terminal, 30, resize_case_rows));
    const auto menu_at_30 = [&](const tmux_screen& screen) { return screen.rows == wanted_at_30; };
    const tmux_screen narrow = wait_for_screen(terminal, menu_at_30);
    ASSERT_TRUE(menu_at_30(narrow)) << "tmux shows\n" << shown(narrow);
    ASSERT_TRUE(resize_tmux(terminal, 80, resize_case_rows));
    const auto as_before = [&](const tmux_screen& screen) {
        return screen.rows == at_80.rows && screen.cursor_row == at_80.cursor_row &&
               screen.cursor_column == at_80.cursor_column;
    };
    const tmux_screen wide = wait_for_screen(terminal, as_before);
    ASSERT_TRUE(as_before(wide)) << "tmux shows\n" << shown(wide) << "\nwanted\n" << shown(at_80);
    ASSERT_TRUE(type_in_tmux(terminal, "\x1b[B"));
    const auto moved = [](const tmux_screen& screen) { return contains_row(screen, "(*)TRACERT"); };
    ASSERT_TRUE(moved(wait_for_screen(terminal, moved))) << "the keys go on";
}

}  // namespace
