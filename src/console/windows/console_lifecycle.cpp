#include <windows.h>

#include <string>

#include "console/console.h"
#include "console/windows/console_keyboard.h"
#include "console/windows/text_output.h"

bool console_start() {
    DWORD error = 0;
    if (!open_keyboard(error)) {
        console_stop();
        write_to_standard_error("netomiru: コンソールのキーボード (CONIN$) を読めません (エラー " + std::to_string(error) +
                                ")\n");
        return false;
    }
    use_key_mode();
    return true;
}

void console_stop() { close_keyboard(); }
