/*
 * Builds expected screens as plain strings and compares them with the drawn ones, row by row when
 * they differ. menu_screen, page_screen and report_text join the caller's texts with the two rule
 * lines. Both same_text overloads succeed at once on equal input; otherwise write_rows splits the
 * texts with rows_of and prints them through row_as_text. A null text pointer stands for a screen
 * that one side lacks, which is how the list overload reports lists of different lengths.
 */
#include "support/expected_screens.h"

#include <algorithm>
#include <cstddef>
#include <iomanip>
#include <sstream>
#include <string_view>

// Set during static initialisation, whose order between source files is not fixed, so a
// namespace-scope object in another file must not be built from these rules.
const std::string menu_rule_line = std::string(38, '-') + "\n";
const std::string report_rule_line = std::string(68, '-') + "\n";

std::string menu_screen(const std::string& title, const std::vector<std::string>& items, int tail_count, int marked) {
    std::string screen = menu_rule_line + title + "\n" + menu_rule_line;
    const int count = static_cast<int>(items.size());
    for (int i = 0; i < count; ++i) {
        // With 7 items and a tail of 2 the rule goes before index 5. A tail of 0 gives no such
        // rule, because i never reaches count.
        if (i == count - tail_count) screen += menu_rule_line;
        // A marked index outside the list leaves every item with "( )".
        screen += (i == marked ? "(*)" : "( )") + items[static_cast<std::size_t>(i)] + "\n";
    }
    return screen + menu_rule_line;
}

std::string pause_text() { return report_rule_line + "なにかキーを押してください\n"; }

// No line break is added between or after the pieces, so the last one must end its own row or the
// pause's rule would run on behind it.
std::string page_screen(const std::vector<std::string>& pieces) {
    std::string screen;
    for (const std::string& piece : pieces) screen += piece;
    return screen + pause_text();
}

std::string report_text(const std::string& command_line) {
    return report_rule_line + "「" + command_line + "」を実行しました。\n";
}

std::string run_mark(const std::string& command_line) { return "<run " + command_line + ">\n"; }

namespace {

// A row as text, its control characters as \xNN so that they stay visible.
std::string row_as_text(std::string_view row) {
    std::string text;
    for (const char byte : row) {
        // char may be signed; without the cast a byte from 0x80 up could be negative and fail the
        // test for printable bytes.
        const auto value = static_cast<unsigned char>(byte);
        // Bytes from 0x80 up pass unchanged, which keeps Japanese text readable.
        if (value >= 0x20 && value != 0x7F) {
            text += byte;
            continue;
        }
        const char* const digits = "0123456789ABCDEF";
        // The high half of the byte comes first: ESC, 0x1B, gives digits 1 and 11, so \x1B.
        text += std::string("\\x") + digits[value >> 4] + digits[value & 0xF];
    }
    return text;
}

// The rows of a text, the piece after its last line break included.
std::vector<std::string_view> rows_of(const std::string* text) {
    std::vector<std::string_view> rows;
    // No text has no rows, while an empty text has one empty row.
    if (text == nullptr) return rows;
    // The rows are views into the caller's string, which must outlive them.
    std::string_view rest = *text;
    for (std::size_t end = rest.find('\n'); end != std::string_view::npos; end = rest.find('\n')) {
        rows.push_back(rest.substr(0, end));
        rest.remove_prefix(end + 1);
    }
    // "a\n" gives "a" and an empty row, so a missing last line break shows up as a difference.
    rows.push_back(rest);
    return rows;
}

// Row by row: a row both share once, a row that differs as "-" shown and "+" expected.
void write_rows(std::ostream& out, const std::string* shown, const std::string* expected) {
    const std::vector<std::string_view> shown_rows = rows_of(shown);
    const std::vector<std::string_view> expected_rows = rows_of(expected);
    // Rows are paired by index and not realigned: one inserted row can make all the rows below it
    // differ.
    for (std::size_t i = 0; i < std::max(shown_rows.size(), expected_rows.size()); ++i) {
        const bool in_shown = i < shown_rows.size();
        const bool in_expected = i < expected_rows.size();
        if (in_shown && in_expected && shown_rows[i] == expected_rows[i]) {
            out << std::setw(4) << i + 1 << "   " << row_as_text(shown_rows[i]) << "\n";
            continue;
        }
        if (in_shown) out << std::setw(4) << i + 1 << " - " << row_as_text(shown_rows[i]) << "\n";
        if (in_expected) out << std::setw(4) << i + 1 << " + " << row_as_text(expected_rows[i]) << "\n";
    }
}

// A screen's name in a list of screens: its first row of text, not a rule
// (a menu's title, a page's heading), so a failure says which screen differs.
std::string screen_name(const std::string* screen) {
    for (const std::string_view row : rows_of(screen))
        if (!row.empty() && row.find_first_not_of('-') != std::string_view::npos) {
            // The leading blank lets the caller put the name straight after the screen's number; a
            // screen of nothing but rules and empty rows adds nothing.
            std::string name = " ";
            name += row_as_text(row);
            return name;
        }
    return "";
}

// Which sign stands for which side.
constexpr const char* legend = "differ; their rows as text, - the first, + the second:\n";

}  // namespace

testing::AssertionResult same_text(const char* shown_expression, const char* expected_expression,
                                   const std::string& shown, const std::string& expected) {
    if (shown == expected) return testing::AssertionSuccess();
    std::ostringstream out;
    out << shown_expression << " and " << expected_expression << " " << legend;
    write_rows(out, &shown, &expected);
    return testing::AssertionFailure() << out.str();
}

testing::AssertionResult same_text(const char* shown_expression, const char* expected_expression,
                                   const std::vector<std::string>& shown, const std::vector<std::string>& expected) {
    if (shown == expected) return testing::AssertionSuccess();
    std::ostringstream out;
    out << shown_expression << " (" << shown.size() << " screens) and " << expected_expression << " ("
        << expected.size() << ") " << legend;
    for (std::size_t i = 0; i < std::max(shown.size(), expected.size()); ++i) {
        const std::string* shown_screen = i < shown.size() ? &shown[i] : nullptr;
        const std::string* expected_screen = i < expected.size() ? &expected[i] : nullptr;
        // The loop ends at the longer list's size, so at least one pointer is set here. The
        // expected screen gives the name when there is one.
        const std::string name = screen_name(expected_screen != nullptr ? expected_screen : shown_screen);
        if (shown_screen != nullptr && expected_screen != nullptr && *shown_screen == *expected_screen) {
            out << "screen " << i << name << ": the same\n";
            continue;
        }
        // A screen on one side only has all its rows listed under that side's sign, since the null
        // side yields none.
        const char* const only = shown_screen == nullptr      ? ", expected only"
                                 : expected_screen == nullptr ? ", shown only"
                                                              : "";
        out << "screen " << i << name << only << ":\n";
        write_rows(out, shown_screen, expected_screen);
    }
    return testing::AssertionFailure() << out.str();
}
