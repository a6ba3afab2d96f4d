#include <windows.h>

#include <string>

#include "console/console.h"
#include "console/windows/console_keyboard.h"
#include "console/windows/text_output.h"

namespace {

// The console's screen (CONOUT$) and the output mode it was found in. Another
// program may have left processed output off (every LF then shows as a
// character and the menu runs together on one row) or wrap at the end of a
// line off; console_start turns both on, leaving the other flags, and
// console_stop puts the found mode back.
HANDLE screen = INVALID_HANDLE_VALUE;
DWORD found_output_mode = 0;
bool output_mode_changed = false;

void take_output_mode() {
    screen = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                         OPEN_EXISTING, 0, nullptr);
    if (screen == INVALID_HANDLE_VALUE || !GetConsoleMode(screen, &found_output_mode)) return;
    output_mode_changed =
        SetConsoleMode(screen, found_output_mode | ENABLE_PROCESSED_OUTPUT | ENABLE_WRAP_AT_EOL_OUTPUT) != 0;
}

void give_output_mode_back() {
    if (output_mode_changed) SetConsoleMode(screen, found_output_mode);
    output_mode_changed = false;
    if (screen != INVALID_HANDLE_VALUE) CloseHandle(screen);
    screen = INVALID_HANDLE_VALUE;
}

}  // namespace

bool console_start() {
    DWORD error = 0;
    if (!open_keyboard(error)) {
        console_stop();
        write_to_standard_error("netomiru: コンソールのキーボード (CONIN$) を読めません (エラー " + std::to_string(error) +
                                ")\n");
        return false;
    }
    take_output_mode();
    use_key_mode();
    return true;
}

void console_stop() {
    give_output_mode_back();
    close_keyboard();
}
