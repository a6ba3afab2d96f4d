#include "console/windows/screen_clear.h"

bool clear_console_screen(HANDLE console) {
    CONSOLE_SCREEN_BUFFER_INFO buffer{};
    if (!GetConsoleScreenBufferInfo(console, &buffer)) return false;
    // Filled cell by cell from the top left: Wine's console refuses to scroll
    // a buffer's contents off its edge, the other way to blank it whole.
    const COORD home{0, 0};
    const DWORD cells = static_cast<DWORD>(buffer.dwSize.X) * static_cast<DWORD>(buffer.dwSize.Y);
    DWORD done = 0;
    if (!FillConsoleOutputCharacterW(console, L' ', cells, home, &done)) return false;
    if (!FillConsoleOutputAttribute(console, buffer.wAttributes, cells, home, &done)) return false;
    return SetConsoleCursorPosition(console, home) != FALSE;
}
