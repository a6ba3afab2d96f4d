// The address prompt's line editing: keys in, the delivered line and the
// bytes that show it out, for each key, in UTF-8, EUC-JP and Shift_JIS.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/terminal/line_editor.h"
#include "support/case_names.h"
#include "support/editor_keys.h"

namespace {

using case_printing::PrintTo;  // NOLINT(misc-unused-using-decls): GoogleTest finds it by the case type

using namespace editor_keys;

struct typed_line {
    line_outcome outcome = line_outcome::editing;
    std::string line;
    std::string echo;
};

// Types the keys into a fresh line, on a window columns wide behind the
// label, until it ends.
typed_line type_keys(character_encoding encoding, line_history& history, const typed_keys& typed, int columns = 80,
                     std::string_view label = "") {
    line_editor editor = new_line(encoding, columns, label);
    typed_line result;
    for (int code : typed.codes) {
        result.outcome = edit_line(editor, history, code, result.echo);
        if (result.outcome != line_outcome::editing) break;
    }
    result.line = line_text(editor);
    return result;
}

// The text in rows of columns, each row broken by a line break as the echo breaks them.
std::string in_rows(const std::string& text, std::size_t columns) {
    std::string rows;
    for (std::size_t at = 0; at < text.size(); at += columns) {
        if (at > 0) rows += "\n";
        rows += text.substr(at, columns);
    }
    return rows;
}

struct editing_case {
    const char* name;
    character_encoding encoding;
    typed_keys typed;
    line_outcome outcome;
    std::string line;
    std::string echo;
};

class LineEditing : public testing::TestWithParam<editing_case> {};

TEST_P(LineEditing, DeliversTheEditedLineAndEchoesEachChange) {
    const editing_case& c = GetParam();
    line_history history;
    const typed_line typed = type_keys(c.encoding, history, c.typed);
    EXPECT_EQ(typed.outcome, c.outcome);
    EXPECT_EQ(typed.line, c.line);
    EXPECT_EQ(typed.echo, c.echo);
}

constexpr auto utf8 = character_encoding::utf8;
constexpr auto euc = character_encoding::euc;
constexpr auto shift_jis = character_encoding::shift_jis;
constexpr auto delivered = line_outcome::delivered;

// The echo moves by columns (CSI C, CSI D), erases to the end of the screen
// (CSI J) what a shorter line leaves, and ends the line with a line break.
INSTANTIATE_TEST_SUITE_P(
    Keys, LineEditing,
    testing::Values(
        editing_case{"enter_delivers", utf8, "abc\r", delivered, "abc", "abc\n"},
        editing_case{"line_feed_delivers_too", utf8, "ab\n", delivered, "ab", "ab\n"},
        editing_case{"backspace_removes_the_last_character", utf8, "abc\bd\r", delivered, "abd",
                     "abc\x1b[3G\x1b[Jd\n"},
        editing_case{"delete_byte_is_backspace_too", utf8, "ab\x7f\r", delivered, "a", "ab\x1b[2G\x1b[J\n"},
        // One Backspace takes the whole character and both its columns.
        editing_case{"full_width_utf8_erased_whole", utf8, "ab日\b\r", delivered, "ab", "ab日\x1b[3G\x1b[J\n"},
        editing_case{"full_width_euc_jp_erased_whole", euc, "ab\xc6\xfc\b\r", delivered, "ab",
                     "ab\xc6\xfc\x1b[3G\x1b[J\n"},
        editing_case{"half_width_kana_euc_jp_one_column", euc, "\x8e\xb1\b\r", delivered, "",
                     "\x8e\xb1\x1b[G\x1b[J\n"},
        // The second byte of this Shift_JIS character is "A".
        editing_case{"shift_jis_with_ascii_second_byte", shift_jis, "x\x83\x41\b\r", delivered, "x",
                     "x\x83\x41\x1b[2G\x1b[J\n"},
        // The change is written from the first changed column, then the cursor goes back.
        editing_case{"left_then_insert_redraws_the_rest", utf8, {"ac", left, "b\r"}, delivered, "abc",
                     "ac\x1b[2Gbc\x1b[3G\n"},
        editing_case{"home_delete_end", utf8, {"xabc", home, delete_key, end, "d\r"}, delivered, "abcd",
                     "xabc\x1b[Gabc\x1b[J\x1b[G\x1b[4Gd\n"},
        editing_case{"right_and_delete_by_whole_characters", utf8, {"日本", home, right, delete_key, "\r"},
                     delivered, "日", "日本\x1b[G\x1b[3G\x1b[J\n"},
        editing_case{"moves_stop_at_the_ends", utf8, {"a", right, left, left, "b\r"}, delivered, "ba",
                     "a\x1b[Gba\x1b[2G\n"},
        editing_case{"escape_clears", utf8, "abc\x1b" "d\r", delivered, "d", "abc\x1b[G\x1b[Jd\n"},
        editing_case{"ctrl_u_clears", utf8, "ab\x15\r", delivered, "", "ab\x1b[G\x1b[J\n"},
        editing_case{"ctrl_d_on_an_empty_line_ends_the_prompt", utf8, "\x04", line_outcome::prompt_ended, "", "\n"},
        editing_case{"ctrl_d_after_text_does_nothing", utf8, "a\x04\r", delivered, "a", "a\n"},
        editing_case{"ctrl_z_delivers_what_came_before", utf8, "ab\x1a", line_outcome::input_ended, "ab", "ab\n"},
        editing_case{"ctrl_c_given_as_a_key", utf8, "ab\x03", line_outcome::interrupted, "ab", "ab"},
        // Tab, VT and FF stay in the line, so the word ends there, and show as one blank.
        editing_case{"tab_is_white_space_in_the_line", utf8, "a\tb\r", delivered, "a\tb", "a b\n"},
        editing_case{"vertical_tab_and_form_feed_too", utf8, {"a\v", left, "b\f\r"}, delivered, "ab\f\v",
                     "a \x1b[2Gb \x1b[3G  \x1b[4G\n"},
        // F1, an unknown sequence, Ctrl+A, Alt+x: consumed, nothing shown.
        editing_case{"other_keys_change_nothing", utf8,
                     {"a", typed_keys::extended(59), typed_keys::extended(255), "\x01", typed_keys::extended(45), "b\r"}, delivered,
                     "ab", "ab\n"},
        // A lead byte whose character never comes is kept as it is.
        editing_case{"broken_utf8_kept_byte_by_byte", utf8, "\xe3" "a\b\r", delivered, "\xe3",
                     "\xe3" "a\x1b[2G\x1b[J\n"},
        // A character of no width joins the one before it: one cluster, taken
        // and passed whole, as wide as its characters together.
        editing_case{"home_then_insert_before_an_emoji", utf8, {"a\U0001F680b", home, "X\r"}, delivered,
                     "Xa\U0001F680b", "a\U0001F680b\x1b[GXa\U0001F680b\x1b[2G\n"},
        editing_case{"home_then_insert_before_nfd_kana", utf8, {"か\u3099た", home, "X\r"}, delivered,
                     "Xか\u3099た", "か\x1b[Gか\u3099た\x1b[GXか\u3099た\x1b[2G\n"},
        editing_case{"home_then_insert_before_a_zwj", utf8, {"a\u200Db", home, "X\r"}, delivered, "Xa\u200Db",
                     "a\x1b[Ga\u200Db\x1b[GXa\u200Db\x1b[2G\n"},
        editing_case{"backspace_takes_a_base_and_its_marks", utf8, "ae\u0301\u0302\b\r", delivered, "a",
                     "ae\x1b[2Ge\u0301\x1b[2Ge\u0301\u0302\x1b[2G\x1b[J\n"},
        editing_case{"left_passes_a_cluster_in_one_step", utf8, {"か\u3099a\uFE0Fb", left, left, left, "X\r"}, delivered,
                     "Xか\u3099a\uFE0Fb", "か\x1b[Gか\u3099a\x1b[3Ga\uFE0Fb\x1b[4G\x1b[3G\x1b[GXか\u3099a\uFE0Fb\x1b[2G\n"},
        editing_case{"delete_takes_the_marks_too", utf8, {"xe\u0301y", home, right, delete_key, "\r"}, delivered, "xy",
                     "xe\x1b[2Ge\u0301y\x1b[G\x1b[2Gy\x1b[J\x1b[2G\n"},
        // A mark typed behind the cursor joins the cluster there, and the
        // cluster is written again whole.
        editing_case{"a_mark_typed_in_the_middle_joins_the_character_before", utf8, {"ab", left, "\u0301\r"}, delivered,
                     "a\u0301b", "ab\x1b[2G\x1b[Ga\u0301\n"},
        // Marks with nothing before them stand on a blank, until a base comes before them.
        editing_case{"marks_first_stand_on_a_blank", utf8, {"\u0301a", home, "e\r"}, delivered, "e\u0301a",
                     " \u0301a\x1b[Ge\u0301a\x1b[2G\n"},
        editing_case{"a_mark_behind_a_tab_stands_on_a_blank", utf8, {"x\t\u0301", left, "\b\r"}, delivered, "x\u0301",
                     "x  \u0301\x1b[3G\x1b[Gx\u0301\x1b[J\n"},
        // Whole pictures: an emoji with its skin tone, a flag, a family
        // joined by ZWJ, a heart with the emoji selector; the rest of the line
        // moves when a joining character changes the cluster's columns.
        editing_case{"backspace_takes_an_emoji_with_its_skin_tone", utf8, "1\U0001F44D\U0001F3FD\b\r", delivered, "1",
                     "1\U0001F44D\x1b[2G\U0001F44D\U0001F3FD\x1b[2G\x1b[J\n"},
        editing_case{"backspace_takes_a_flag", utf8, "1\U0001F1EF\U0001F1F5\b\r", delivered, "1",
                     "1\U0001F1EF\x1b[2G\U0001F1EF\U0001F1F5\x1b[2G\x1b[J\n"},
        editing_case{"backspace_takes_a_family", utf8, "1\U0001F468\u200D\U0001F469\u200D\U0001F467\b\r", delivered, "1",
                     "1\U0001F468\x1b[2G\U0001F468\u200D\x1b[2G\U0001F468\u200D\U0001F469\x1b[2G"
                     "\U0001F468\u200D\U0001F469\u200D\x1b[2G\U0001F468\u200D\U0001F469\u200D\U0001F467\x1b[2G\x1b[J\n"},
        editing_case{"left_passes_a_heart_and_a_flag", utf8, {"1\u2764\uFE0F\U0001F1EF\U0001F1F52", left, left, left, "x\r"},
                     delivered, "1x\u2764\uFE0F\U0001F1EF\U0001F1F52",
                     "1\u2764\x1b[2G\u2764\uFE0F\U0001F1EF\x1b[3G\U0001F1EF\U0001F1F52\x1b[5G\x1b[3G\x1b[2G"
                     "x\u2764\uFE0F\U0001F1EF\U0001F1F52\x1b[3G\n"},
        editing_case{"a_skin_tone_typed_in_the_middle_moves_the_rest", utf8, {"\U0001F44D2", left, "\U0001F3FD\r"},
                     delivered, "\U0001F44D\U0001F3FD2", "\U0001F44D2\x1b[3G\x1b[G\U0001F44D\U0001F3FD2\x1b[5G\n"},
        editing_case{"delete_takes_a_whole_flag", utf8, {"\U0001F1EF\U0001F1F5\U0001F1EF\U0001F1F5", home, delete_key, "\r"},
                     delivered, "\U0001F1EF\U0001F1F5",
                     "\U0001F1EF\x1b[G\U0001F1EF\U0001F1F5\U0001F1EF\x1b[3G\U0001F1EF\U0001F1F5"
                     "\x1b[G\U0001F1EF\U0001F1F5\x1b[J\x1b[G\n"},
        editing_case{"a_c1_control_shows_as_a_blank", utf8, "a\u0085b\r", delivered, "a\u0085b", "a b\n"},
        editing_case{"the_line_separator_too", utf8, "a\u2028\u0301b\r", delivered, "a\u2028\u0301b", "a  \u0301b\n"},
        editing_case{"nothing_beyond_4096_bytes_kept", utf8, typed_keys::bytes(std::string(4096, 'a') + "bc\r"),
                     delivered, std::string(4096, 'a'), in_rows(std::string(4096, 'a'), 80) + "\n"}),
    [](const testing::TestParamInfo<editing_case>& case_info) { return std::string(case_info.param.name); });

// Where the line meets the end of a row: a key typed at the end writes only
// its character, and the editor breaks the row itself when the next one
// does not fit; a change is one write from the first changed column.
TEST(LineEcho, AtTheEndOfARow) {
    const struct {
        const char* name;
        int columns;
        const char* label;
        typed_keys typed;
        std::string echo;
    } cases[] = {
        {"filling the last column leaves the cursor there", 10, "", "0123456789", "0123456789"},
        {"the next character breaks the row", 10, "", "0123456789a", "0123456789\na"},
        {"a full-width character that does not fit goes to the next row", 10, "", "012345678日",
         "012345678\n日"},
        {"the label counts", 10, "IP:", "0123456789", "0123456\n789"},
        {"a full-width label wraps as the terminal wrapped it", 5, "アドレ", "xyzw", "xyz\nw"},
        {"left across the row, onto the character before", 10, "", {"0123456789ab", left, left, left},
         "0123456789\nab\x1b[2G\x1b[G\r\x1b[A\x1b[9C"},
        {"right back onto the next row", 10, "", {"0123456789a", left, left, right},
         "0123456789\na\x1b[G\r\x1b[A\x1b[9C\r\x1b[B"},
        // Behind a full row no move reaches the pending wrap: the last character is written again.
        {"end behind a full row", 10, "", {"0123456789", home, end}, "0123456789\r\x1b[10G9"},
        {"a backspace in the second row", 10, "", {"0123456789abc", left, "\b"},
         "0123456789\nabc\x1b[3G\x1b[2Gc\x1b[J\x1b[2G"},
        {"a delete on the first row moves the second row up", 10, "", {"0123456789ab", home, delete_key},
         "0123456789\nab\r\x1b[A123456789a\nb\x1b[J\r\x1b[A"},
        {"a shorter line erases the row it left", 10, "", {"0123456789a", "\b"},
         "0123456789\na\r\x1b[A\x1b[9C9\n\x1b[J\r\x1b[A\x1b[9C9"},
        {"insert where a full-width character moves to the next row", 10, "", {"12345678日", home, "x"},
         "12345678日\rx12345678\x1b[K\n日\r\x1b[A\x1b[C"},
        {"enter from the first row goes below the last", 10, "", {"0123456789ab", home, "\r"},
         "0123456789\nab\r\x1b[A\r\x1b[B\n"},
    };
    for (const auto& c : cases) {
        line_history history;
        EXPECT_EQ(type_keys(utf8, history, c.typed, c.columns, c.label).echo, c.echo) << c.name;
    }
}

TEST(LineHistory, UpAndDownRecallTheLinesOfEarlierPrompts) {
    line_history history;
    type_keys(utf8, history, "first\r");
    type_keys(utf8, history, "second\r");
    type_keys(utf8, history, "second\r");  // the same line again is kept once
    type_keys(utf8, history, "\r");        // an empty line is not kept
    EXPECT_EQ(history.lines, (std::vector<std::string>{"first", "second"}));

    EXPECT_EQ(type_keys(utf8, history, {up, "\r"}).line, "second");
    const typed_line oldest = type_keys(utf8, history, {"x", up, up, up, "\r"});
    EXPECT_EQ(oldest.line, "first");
    EXPECT_EQ(oldest.echo, "x\x1b[Gsecond\x1b[Gfirst\x1b[J\n");  // each redrawn from where it differs
    // A recalled line delivered again is the newest now.
    EXPECT_EQ(history.lines, (std::vector<std::string>{"first", "second", "first"}));
    EXPECT_EQ(type_keys(utf8, history, {up, up, up, down, "\r"}).line, "second");
    EXPECT_EQ(type_keys(utf8, history, {up, down, "y\r"}).line, "y");
    EXPECT_EQ(type_keys(utf8, history, {down, "z\r"}).line, "z");
}

// The line being typed is kept while earlier ones are shown, and Down past
// the newest gives it back; what was changed in a recalled line lasts until
// Up or Down leaves it, and the history keeps the line as delivered.
TEST(LineHistory, DownGivesBackTheLineBeingTyped) {
    const struct {
        const char* name;
        typed_keys typed;
        std::string line;
    } cases[] = {
        {"up then down", {"abc", up, down, "\r"}, "abc"},
        {"up twice, down twice", {"abc", up, up, down, down, "\r"}, "abc"},
        {"edited before up, the cursor at its end after down", {"abc", left, "\b", up, down, "X\r"}, "acX"},
        {"a recalled line's change is gone once down leaves it", {"abc", up, "\b\b", down, up, "\r"}, "second"},
        {"the typed line comes back after a change on a recalled one", {"abc", up, "zz", down, "\r"}, "abc"},
        {"down on the line being typed changes nothing", {"abc", down, "d\r"}, "abcd"},
        {"a cleared line is kept as empty", {"abc", "\x1b", up, down, "\r"}, ""},
        {"clusters come back whole", {"e\u0301", up, down, "\b\r"}, ""},
    };
    for (const auto& c : cases) {
        line_history history;
        history.lines = {"first", "second"};
        EXPECT_EQ(type_keys(utf8, history, c.typed).line, c.line) << c.name;
        EXPECT_EQ(history.lines.at(1), "second") << c.name;
    }
}

TEST(LineHistory, KeepsTheLatestLinesOnly) {
    line_history history;
    for (std::size_t i = 0; i <= kept_history_lines; ++i) type_keys(utf8, history, typed_keys::bytes(std::to_string(i) + "\r"));
    ASSERT_EQ(history.lines.size(), kept_history_lines);
    EXPECT_EQ(history.lines.front(), "1");
    EXPECT_EQ(history.lines.back(), std::to_string(kept_history_lines));
}

TEST(DisplayWidth, AsTheTerminalShowsTheCharacter) {
    const struct {
        character_encoding encoding;
        std::string character;
        int columns;
    } cases[] = {
        {utf8, "a", 1},         {utf8, "日", 2},         {utf8, "ア", 2},         {utf8, "ｱ", 1},
        {utf8, "　", 2},        {utf8, "é", 1},          {utf8, "\xe3\x81", 1},  {utf8, "한", 2},
        {euc, "\xc6\xfc", 2},   {euc, "\x8e\xb1", 1},    {euc, "\x8f\xb0\xa1", 2}, {shift_jis, "\x93\xfa", 2},
        {shift_jis, "\xb1", 1}, {character_encoding::single_byte, "\xe9", 1},
        // What the terminal shows: emoji shown as emoji are wide, marks and
        // format characters that join the character before them take nothing.
        {utf8, "\U0001F680", 2}, {utf8, "\u2615", 2},  {utf8, "\u3099", 0}, {utf8, "\u0301", 0},
        {utf8, "\u200D", 0},     {utf8, "\u200B", 0},  {utf8, "\uFE0F", 0}, {utf8, "\U000E0100", 0},
        {utf8, "\U0001B001", 2}, {utf8, "\u263A", 1},  {utf8, "\U0001F1EF", 1}, {utf8, "\u00AD", 1},
    };
    for (const auto& c : cases) EXPECT_EQ(display_width(c.encoding, c.character), c.columns) << c.character;
}

}  // namespace
