// The program's entry: it takes no arguments and ignores any, but for an
// interpreter's "/c LINE": leaving through the menus ends with status 0, and
// no readable console keyboard with status 1.
#include <cstdlib>
#include <string_view>

#include "app/app.h"
#include "console/console.h"

namespace {

// Started as a command interpreter, by a COMSPEC that leads back to the
// program (a script, a link, a copy): a copy that ran would clear, and start
// the next copy, without end. It runs nothing instead.
bool started_as_interpreter(int argument_count, char** arguments) {
    if (argument_count < 2) return false;
    const std::string_view first = arguments[1];
    return first == "/c" || first == "/C";
}

}  // namespace

int main(int argument_count, char** arguments) {
    if (started_as_interpreter(argument_count, arguments)) {
        write_error_line("netomiru: コマンドインタープリターとしては動きません。何も実行せずに終わります");
        return EXIT_FAILURE;
    }
    if (!console_start()) return EXIT_FAILURE;
    main_menu();
    console_stop();
    return EXIT_SUCCESS;
}
