// The program's entry: arguments are ignored; leaving through the menus ends
// with status 0, and no readable console keyboard with status 1.
#include <cstdlib>

#include "app/app.h"
#include "console/console.h"

int main() {
    if (!console_start()) return EXIT_FAILURE;
    main_menu();
    console_stop();
    return EXIT_SUCCESS;
}
