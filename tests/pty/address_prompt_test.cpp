// The address prompt on a real terminal 80 columns wide, as a person sees it:
// the longest address PING takes, 122 characters behind the 9 columns of the
// label, is edited across the row's end, and after every step the terminal
// model shows exactly the label and the line, the cursor on its character;
// what runs is the line shown. The same through changes of the window's width.
#include <gtest/gtest.h>
#include <sys/ioctl.h>

#include <chrono>
#include <string>
#include <vector>

#include "pty_session.h"
#include "recording_program.h"
#include "support/plain_prompt.h"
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
terminal_screen screen_of(const pty_session& session, const std::vector<window_change>& changes) {
    terminal_screen screen = blank_screen(rows, columns);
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

// SIGWINCH while the prompt waits for a key: the line is shown again at once,
// whole, on the new width, the cursor where it was; typing goes on there.
TEST(AddressPrompt, AResizeWhileTheLineIsTypedShowsItAgainAtOnce) {
    const std::string record = fresh_file_path("commands");
    pty_session session;
    const int label_row = start_at_the_prompt(session, record);
    ASSERT_FALSE(testing::Test::HasFailure());
    expected_line line{longest_address(), 50};
    type_and_expect(session, label_row, line.text + "\x1b[H" + repeated("\x1b[C", 50), line);
    std::vector<window_change> changes;
    for (const int width : {40, 20, 100}) {
        SCOPED_TRACE("resized to " + std::to_string(width) + " columns");
        changes.push_back({session.output.size(), width});
        const winsize size{rows, static_cast<unsigned short>(width), 0, 0};
        ASSERT_EQ(::ioctl(session.master, TIOCSWINSZ, &size), 0);
        ASSERT_NO_FATAL_FAILURE(type_and_expect(session, label_row, "", line, changes));
        line.text[line.cursor++] = 'Z';  // Delete and a character: the address stays 122 long
        ASSERT_NO_FATAL_FAILURE(type_and_expect(session, label_row, "\x1b[3~Z", line, changes));
    }
    send_bytes(session, "\r");
    ASSERT_TRUE(wait_for_text(session, "なにかキーを押してください"));
    EXPECT_EQ(file_lines(record).back(), "ping " + line.text);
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
