// The address prompt on a real terminal 80 columns wide, as a person sees it:
// the longest address PING takes, 122 characters behind the 9 columns of the
// label, is edited across the row's end, and after every step the terminal
// model shows exactly the label and the line, the cursor on its character;
// what runs is the line shown. Through changes of the window's width the
// screen is drawn again whole, on terminals that keep their rows and on those
// that rewrap them.
#include <gtest/gtest.h>
#include <sys/ioctl.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "pty_session.h"
#include "recording_program.h"
#include "support/plain_prompt.h"
#include "support/resize_cases.h"
#include "support/terminal_screen.h"
#include "test_environment.h"

namespace {

// Tall enough that the line never scrolls the screen at 20 columns: the
// recording interpreter clears nothing, so the prompt stands low.
constexpr int rows = 50;
constexpr int columns = 80;
const std::string label = "アドレス:";

struct expected_line {
    std::string text;
    std::size_t cursor;                // characters before the cursor
    std::vector<std::string> clusters = {};  // the characters, where they are not the bytes of text
};

// Where the window took a new width: the output before it went to the old.
struct window_change {
    std::size_t output_before;
    int columns;
};

// The screen the program's output makes, with the window's changes of width.
terminal_screen screen_of(const pty_session& session, const std::vector<window_change>& changes,
                          int height = rows, resize_rule on_resize = resize_rule::keep_rows) {
    terminal_screen screen = blank_screen(height, columns, screen_encoding::utf8, on_resize);
    std::size_t fed = 0;
    for (const window_change& change : changes) {
        feed_screen(screen, session.output.substr(fed, change.output_before - fed));
        fed = change.output_before;
        resize_screen(screen, change.columns);
    }
    feed_screen(screen, session.output.substr(fed));
    return screen;
}

// The prompt's rows on that screen: from the label's row on, the label and
// the line written plainly; the cursor on its character.
bool screen_shows(const pty_session& session, const std::vector<window_change>& changes, int label_row,
                  const expected_line& line, std::string& seen) {
    const terminal_screen screen = screen_of(session, changes);
    line_editor expected;
    for (char byte : line.text) expected.characters.emplace_back(1, byte);
    if (!line.clusters.empty()) expected.characters = line.clusters;
    expected.cursor = line.cursor;
    const plain_prompt plain = written_plainly(screen, label_row, label, expected);
    const std::vector<std::string> shown = screen_rows(screen);
    const std::vector<std::string> wanted = screen_rows(plain.screen);
    seen.clear();
    for (int row = label_row; row < rows; ++row) seen += shown[static_cast<std::size_t>(row)] + "|\n";
    seen += "cursor " + std::to_string(screen.row) + "," + std::to_string(screen.column);
    seen += ", wanted " + std::to_string(plain.cursor_row) + "," + std::to_string(plain.cursor_column);
    return std::equal(shown.begin() + label_row, shown.end(), wanted.begin() + label_row) &&
           screen.row == plain.cursor_row && screen.column == plain.cursor_column;
}

// Types the keys and waits until the screen shows the line, as output comes.
void type_and_expect(pty_session& session, int label_row, const std::string& typed, const expected_line& line,
                     const std::vector<window_change>& changes = {}) {
    send_bytes(session, typed);
    std::string seen;
    const auto deadline = std::chrono::steady_clock::now() + default_deadline;
    while (!screen_shows(session, changes, label_row, line, seen)) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the screen shows\n" << seen;
        ASSERT_TRUE(collect_output_for(session, std::chrono::milliseconds(20))) << seen;
    }
}

std::string repeated(const std::string& key, int count) {
    std::string keys;
    for (int i = 0; i < count; ++i) keys += key;
    return keys;
}

// The program at PING's first prompt on a terminal 80 columns wide; the row
// the label stands on.
int start_at_the_prompt(pty_session& session, const std::string& record) {
    pty_options options = program_recording_into(record);
    options.rows = rows;
    options.columns = columns;
    EXPECT_TRUE(start_pty_session(session, options));
    EXPECT_TRUE(wait_for_text(session, "(*)PING\r\n"));
    send_bytes(session, "\r");
    EXPECT_TRUE(wait_for_text(session, "(*)目的のサーバーが稼働状態か調べる"));
    send_bytes(session, "\r");
    EXPECT_TRUE(wait_for_text(session, "\r\n" + label));
    terminal_screen at_prompt = blank_screen(rows, columns);
    feed_screen(at_prompt, session.output);
    return at_prompt.row;
}

// The longest address PING takes.
std::string longest_address() {
    std::string address;
    for (int part = 0; address.size() < 122; ++part) address += "host" + std::to_string(part) + ".example-";
    address.resize(122);
    return address;
}

TEST(AddressPrompt, TheLongestAddressEditedAcrossTheRowsEndShowsExactlyTheLineThatRuns) {
    const std::string record = fresh_file_path("commands");
    pty_session session;
    const int label_row = start_at_the_prompt(session, record);
    ASSERT_FALSE(testing::Test::HasFailure());
    const std::string address = longest_address();
    expected_line line{address, 122};
    type_and_expect(session, label_row, address, line);
    line.cursor = 0;
    type_and_expect(session, label_row, "\x1b[H", line);  // Home
    line.cursor = 75;                                      // onto the second row
    type_and_expect(session, label_row, repeated("\x1b[C", 75), line);
    line.text.erase(69, 6);  // six Backspaces, back across the row's end
    line.cursor = 69;
    type_and_expect(session, label_row, repeated("\x7f", 6), line);
    line.text.insert(69, "abcdef");  // the same length again, the last characters on the second row again
    line.cursor = 75;
    type_and_expect(session, label_row, "abcdef", line);
    line.text.erase(72, 1);  // Left three times, Delete
    line.cursor = 72;
    type_and_expect(session, label_row, "\x1b[D\x1b[D\x1b[D\x1b[3~", line);
    line.text.insert(72, "z");
    line.cursor = 73;
    type_and_expect(session, label_row, "z", line);
    line.cursor = 122;
    type_and_expect(session, label_row, "\x1bOF", line);  // End

    send_bytes(session, "\r");
    ASSERT_TRUE(wait_for_text(session, "[interpreter ran]"));
    ASSERT_TRUE(wait_for_text(session, "なにかキーを押してください"));
    EXPECT_EQ(file_lines(record).back(), "ping " + line.text);
}

// SIGWINCH while the prompt waits for a key: the whole screen is drawn again
// at once on the new width (the prompt's line above the label, the label, the
// line, the cursor where it was), whether the terminal kept its rows or
// rewrapped them; typing goes on there.
class PromptResize : public testing::TestWithParam<resize_rule> {};

// Waits until the model, fed the output with the window's changes, shows
// the prompt written plainly on a cleared screen.
void expect_prompt_shown(pty_session& session, const std::vector<window_change>& changes, int width,
                         const resize_step& step) {
    const plain_screen wanted = prompt_written_plainly(resize_case_rows, width, step.line, step.cursor);
    const auto deadline = std::chrono::steady_clock::now() + default_deadline;
    for (;;) {
        const terminal_screen screen = screen_of(session, changes, resize_case_rows, PromptResize::GetParam());
        const bool shown = screen_rows(screen) == wanted.rows && screen.row == wanted.cursor_row &&
                           std::min(screen.column, width - 1) == std::min(wanted.cursor_column, width - 1);
        if (shown) return;
        std::string seen;
        for (const std::string& row : screen_rows(screen)) seen += row + "|\n";
        ASSERT_LT(std::chrono::steady_clock::now(), deadline)
            << "the screen shows\n" << seen << "cursor " << screen.row << "," << screen.column << ", wanted "
            << wanted.cursor_row << "," << wanted.cursor_column;
        ASSERT_TRUE(collect_output_for(session, std::chrono::milliseconds(20))) << seen;
    }
}

// The program at the PING menu, 80 columns wide; the built-in "cls" clears for real.
void start_at_the_ping_menu(pty_session& session) {
    pty_options options = program_with(test_environment());
    options.rows = resize_case_rows;
    options.columns = resize_case_start_columns;
    ASSERT_TRUE(start_pty_session(session, options));
    ASSERT_TRUE(wait_for_text(session, "(*)PING\r\n"));
    send_bytes(session, "\r");
    ASSERT_TRUE(wait_for_text(session, "(*)目的のサーバーが稼働状態か調べる"));
}

void resize_window(const pty_session& session, int width) {
    const winsize size{resize_case_rows, static_cast<unsigned short>(width), 0, 0};
    ASSERT_EQ(::ioctl(session.master, TIOCSWINSZ, &size), 0);
}

TEST_P(PromptResize, ShowsTheWholePromptOnceOnTheNewWidth) {
    for (const resize_case& test : prompt_resize_cases()) {
        SCOPED_TRACE(test.name);
        pty_session session;
        ASSERT_NO_FATAL_FAILURE(start_at_the_ping_menu(session));
        send_bytes(session, "\r");
        ASSERT_TRUE(wait_for_text(session, "\r\n" + label));
        std::vector<window_change> changes;
        int width = resize_case_start_columns;
        for (const resize_step& step : test.steps) {
            SCOPED_TRACE("to " + std::to_string(step.columns) + " columns");
            send_bytes(session, step.typed);
            ASSERT_NO_FATAL_FAILURE(expect_prompt_shown(session, changes, width, step));
            changes.push_back({session.output.size(), step.columns});
            width = step.columns;
            ASSERT_NO_FATAL_FAILURE(resize_window(session, width));
            ASSERT_NO_FATAL_FAILURE(expect_prompt_shown(session, changes, width, step));
        }
        // Drawn again in the alternate screen, which keeps no scrollback: none is erased.
        EXPECT_EQ(count_of(session, "\x1b[3J"), 0u);
    }
}

}  // namespace

// A failure names the rule, not its bytes (found beside the enumeration, by its namespace).
void PrintTo(resize_rule rule, std::ostream* out) { *out << (rule == resize_rule::rewrap ? "rewrap" : "keep rows"); }

namespace {

INSTANTIATE_TEST_SUITE_P(OnTerminals, PromptResize, testing::Values(resize_rule::keep_rows, resize_rule::rewrap),
                         [](const testing::TestParamInfo<resize_rule>& rule) {
                             return std::string(rule.param == resize_rule::rewrap ? "ThatRewrap" : "ThatKeepRows");
                         });

// A menu cut by a narrower window comes back whole when it widens again.
TEST(MenuResize, DrawsAWaitingMenuAgain) {
    pty_session session;
    ASSERT_NO_FATAL_FAILURE(start_at_the_ping_menu(session));
    for (const int width : {30, 80}) {
        session.searched_up_to = session.output.size();
        ASSERT_NO_FATAL_FAILURE(resize_window(session, width));
        ASSERT_TRUE(wait_for_text(session, "\x1b[H\x1b[2J")) << "a clear, at " << width;
        ASSERT_TRUE(wait_for_text(session, "(*)目的のサーバーが稼働状態か調べる")) << "the menu again";
    }
    send_bytes(session, "\x1b[B");
    ASSERT_TRUE(wait_for_text(session, "(*)アドレスの解決")) << "the keys go on";
    // In the alternate screen, which keeps no scrollback: no clear erases the normal screen's.
    EXPECT_EQ(count_of(session, "\x1b[3J"), 0u);
    EXPECT_EQ(count_of(session, "\x1b[?1049h"), 1u) << "the menu drawn again where it was";
}

// Esc clears the line, a mouse report right behind it too; a paste long
// after it is text whole, whatever it begins with and carries, its line
// break a blank, and Enter runs it. A report (a click, a focus change, a
// colour reply) never holds back a resize: the line is drawn again at once
// on the new width.
TEST(AddressPrompt, APasteIsTextAndAResizeAfterAReportIsDrawnAtOnce) {
    const std::string record = fresh_file_path("commands");
    pty_session session;
    const int label_row = start_at_the_prompt(session, record);
    ASSERT_FALSE(testing::Test::HasFailure());
    type_and_expect(session, label_row, "junk", expected_line{"junk", 4});
    // Esc while the mouse moves: the motion report right behind its ESC.
    type_and_expect(session, label_row, "\x1b\x1b[<35;10;5M", expected_line{"", 0});
    ASSERT_TRUE(collect_output_for(session, std::chrono::milliseconds(200)));  // past every bound after the ESC
    type_and_expect(session, label_row, "\x1b[200~Oracle.test\r\n\x1b" "OF\x1b[201~",
                    expected_line{"Oracle.test OF", 14});
    type_and_expect(session, label_row, "\x7f\x7f\x7f", expected_line{"Oracle.test", 11});
    int width = columns;
    for (const std::string& report : {std::string("\x1b[<0;3;4M\x1b[<0;3;4m"), std::string("\x1b[I"),
                                      std::string("\x1b]11;rgb:0000/0000/0000\x1b\\"), std::string("\x1b[200~\x1b[201~")}) {
        SCOPED_TRACE(report.substr(1));
        send_bytes(session, report);
        ASSERT_TRUE(collect_output_for(session, std::chrono::milliseconds(50)));
        width = width == columns ? 40 : columns;
        const winsize size{rows, static_cast<unsigned short>(width), 0, 0};
        ASSERT_EQ(::ioctl(session.master, TIOCSWINSZ, &size), 0);
        session.searched_up_to = session.output.size();
        ASSERT_TRUE(wait_for_text(session, "Oracle.test")) << "drawn again without a key";
    }
    send_bytes(session, "\r");
    ASSERT_TRUE(wait_for_text(session, "なにかキーを押してください"));
    EXPECT_EQ(file_lines(record).back(), "ping Oracle.test");
}

// Ctrl+D on an empty line and Ctrl+Z end the prompt alike: the input error
// stands on the row below the label, which stays as it was.
TEST(AddressPrompt, CtrlDAndCtrlZLeaveTheLabelsRowForTheInputError) {
    for (const std::string& key : {std::string("\x04"), std::string("\x1a")}) {
        SCOPED_TRACE(key == "\x04" ? "Ctrl+D" : "Ctrl+Z");
        const std::string record = fresh_file_path("commands");
        pty_session session;
        const int label_row = start_at_the_prompt(session, record);
        ASSERT_FALSE(testing::Test::HasFailure());
        send_bytes(session, key);
        ASSERT_TRUE(wait_for_text(session, "入力エラー"));
        const std::vector<std::string> shown = screen_rows(screen_of(session, {}));
        EXPECT_EQ(shown[static_cast<std::size_t>(label_row)], label);
        EXPECT_TRUE(shown[static_cast<std::size_t>(label_row) + 1].starts_with("入力エラー"))
            << shown[static_cast<std::size_t>(label_row) + 1];
    }
}

// Pasted lines with characters of two columns and of none (an emoji, NFD
// kana with its voiced mark, a ZWJ), then Home and a letter: the terminal
// shows exactly the line held, the label untouched; Right and Backspace
// take a character and those joining it as one. What runs is the line
// shown; an address with such characters left is refused.
TEST(AddressPrompt, CharactersOfTwoColumnsAndOfNoneShowTheLineHeld) {
    const struct {
        const char* name;
        std::vector<std::string> pasted;  // its characters, each with those joining it
        bool accepted;                    // once the third character is gone
    } cases[] = {
        {"an emoji", {"a", "\U0001F680", "b"}, true},
        {"NFD kana", {"か\u3099", "た"}, false},
        {"a ZWJ", {"a\u200D", "b"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string record = fresh_file_path("commands");
        pty_session session;
        const int label_row = start_at_the_prompt(session, record);
        ASSERT_FALSE(testing::Test::HasFailure());
        std::string pasted;
        for (const std::string& character : c.pasted) pasted += character;
        expected_line line{pasted, c.pasted.size(), c.pasted};
        type_and_expect(session, label_row, pasted, line);
        line.text = "X" + pasted;
        line.clusters.insert(line.clusters.begin(), "X");
        line.cursor = 1;
        type_and_expect(session, label_row, "\x1b[HX", line);
        line.clusters.erase(line.clusters.begin() + 2);  // Right twice, Backspace
        line.text.clear();
        for (const std::string& character : line.clusters) line.text += character;
        line.cursor = 2;
        type_and_expect(session, label_row, "\x1b[C\x1b[C\x7f", line);
        send_bytes(session, "\r");
        if (c.accepted) {
            ASSERT_TRUE(wait_for_text(session, "なにかキーを押してください"));
            EXPECT_EQ(file_lines(record).back(), "ping " + line.text);
        } else {
            ASSERT_TRUE(wait_for_text(session, "入力エラー"));
            for (const std::string& ran : file_lines(record)) EXPECT_EQ(ran, "cls");
        }
    }
}

}  // namespace
