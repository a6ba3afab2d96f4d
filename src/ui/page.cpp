#include "console/console.h"
#include "ui/screen.h"

namespace {

constexpr const char* report_rule = "--------------------------------------------------------------------";

}  // namespace

void show_page(page text) {
    clear_screen();
    for (page piece = text; *piece != nullptr; ++piece) write_text(*piece);
    wait_any_key();
}

void wait_any_key() {
    write_line(report_rule);
    write_line("なにかキーを押してください");
    int key = read_key();
    // A key is taken whole, a two-code key and a multibyte character alike,
    // so that nothing of it reaches the next menu.
    if (key == key_extended || key == key_extended_alt) read_key();
    else take_rest_of_character(key);
}

void report_run(const char* command_line) {
    write_line(report_rule);
    write_format("「%s」を実行しました。\n", command_line);
}
