#include "support/expected_screens.h"

#include <cstddef>

const std::string menu_rule_line = std::string(38, '-') + "\n";
const std::string report_rule_line = std::string(68, '-') + "\n";

std::string menu_screen(const std::string& title, const std::vector<std::string>& items, int tail_count, int marked) {
    std::string screen = menu_rule_line + title + "\n" + menu_rule_line;
    const int count = static_cast<int>(items.size());
    for (int i = 0; i < count; ++i) {
        if (i == count - tail_count) screen += menu_rule_line;
        screen += (i == marked ? "(*)" : "( )") + items[static_cast<std::size_t>(i)] + "\n";
    }
    return screen + menu_rule_line;
}

std::string pause_text() { return report_rule_line + "なにかキーを押してください\n"; }

std::string page_screen(const std::vector<std::string>& pieces) {
    std::string screen;
    for (const std::string& piece : pieces) screen += piece;
    return screen + pause_text();
}

std::string report_text(const std::string& command_line) {
    return report_rule_line + "「" + command_line + "」を実行しました。\n";
}

std::string run_mark(const std::string& command_line) { return "<run " + command_line + ">\n"; }
