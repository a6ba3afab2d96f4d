#include "console/posix/text_output.h"

#include <langinfo.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <string>

#include "console/console.h"
#include "console/line_breaks.h"
#include "console/posix/iconv_text.h"
#include "console/posix/pure/output_encoding.h"
#include "console/posix/screen_record.h"
#include "console/posix/held_output.h"
#include "console/posix/tty_control.h"
#include "console/text_format.h"

namespace {

iconv_t output_conversion = no_conversion;  // none: UTF-8 goes out unchanged

character_encoding chosen_encoding = character_encoding::utf8;

std::string row_so_far;  // what text_on_terminal_row gives

void note_terminal_row(std::string_view written) {
    const std::size_t line_break = written.find_last_of("\r\n");
    if (line_break == std::string_view::npos) {
        row_so_far += written;
    } else {
        row_so_far.assign(written.substr(line_break + 1));
    }
}

// write(2) directly, after what is held: every text is on the screen before
// the call returns. No check: a screen that refuses text leaves nobody to tell.
void write_terminal_bytes(int fd, std::string_view bytes) {
    note_shown(fd, bytes);  // to be shown again after a stop
    if (needs_crlf_line_breaks(fd)) {
        write_all(fd, crlf_line_breaks(bytes));
    } else {
        write_all(fd, bytes);
    }
}

}  // namespace

void choose_output_encoding() {
    // Loading a locale is a good share of the start-up time; a name that
    // already settles the matter spares it.
    const std::string_view name =
        ctype_locale_name(std::getenv("LC_ALL"), std::getenv("LC_CTYPE"), std::getenv("LANG"));
    if (locale_name_implies_utf8(name)) return;
    std::setlocale(LC_CTYPE, "");
    const std::string codeset = output_codeset(::nl_langinfo(CODESET));
    chosen_encoding = encoding_of_codeset(codeset);
    // A codeset iconv does not know is written as UTF-8: better than nothing.
    if (!codeset.empty() && output_conversion == no_conversion)
        output_conversion = open_conversion_from_utf8(codeset.c_str());
}

character_encoding terminal_encoding() { return chosen_encoding; }

void write_out(int fd, std::string_view utf8_text) {
    const std::string bytes = in_terminal_encoding(utf8_text);
    if (is_the_terminal(fd)) note_terminal_row(bytes);
    write_terminal_bytes(fd, bytes);
}

std::string_view text_on_terminal_row() { return row_so_far; }

void note_terminal_line_break() { row_so_far.clear(); }

void write_to_terminal(std::string_view terminal_bytes) { write_terminal_bytes(terminal_fd(), terminal_bytes); }

void write_text(const char* text) { write_out(STDOUT_FILENO, text); }

void write_line(const char* text) { write_out(STDOUT_FILENO, std::string(text) + '\n'); }

void write_format(const char* format, const char* text) {
    write_out(STDOUT_FILENO, fill_format(format, text));
}

void write_error_line(const char* text) {
    choose_output_encoding();
    write_out(STDERR_FILENO, std::string(text) + '\n');
}

std::string in_terminal_encoding(std::string_view utf8_text) {
    if (output_conversion == no_conversion) return std::string(utf8_text);
    return convert_text(output_conversion, utf8_text);
}
