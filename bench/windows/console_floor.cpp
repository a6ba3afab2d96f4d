// The floor of the Wine benchmark: the least a Windows console program does
// for a key of netomiru's main menu. It reads key events as netomiru does,
// clears the screen as netomiru clears it, and writes the whole menu with one
// WriteConsoleW. Up and Down move the marker; "q" ends it.
#include <windows.h>

#include <algorithm>
#include <string>

#include "console/windows/screen_clear.h"
#include "screen_checks.h"

namespace {

std::wstring menu_text(int marked) {
    const std::string rule = std::string(38, '-') + "\n";
    std::string text = rule + menu_title + "\n" + rule;
    for (int i = 0; i < menu_item_count; ++i) {
        if (i == menu_item_count - 3) text += rule;
        text += std::string(i == marked ? "(*)" : "( )") + menu_items[i] + "\n";
    }
    text += rule;
    std::wstring wide(text.size(), L'\0');
    wide.resize(static_cast<std::size_t>(
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), static_cast<int>(wide.size()))));
    return wide;
}

// The next press of Up, Down or "q": -1, +1, or 0; false when no key can be read.
bool next_move(HANDLE keyboard, int& move) {
    for (;;) {
        INPUT_RECORD record{};
        DWORD count = 0;
        if (!ReadConsoleInputW(keyboard, &record, 1, &count)) return false;
        if (count != 1 || record.EventType != KEY_EVENT || !record.Event.KeyEvent.bKeyDown) continue;
        const KEY_EVENT_RECORD& key = record.Event.KeyEvent;
        if (key.wVirtualKeyCode == VK_UP || key.wVirtualKeyCode == VK_DOWN || key.uChar.UnicodeChar == L'q') {
            move = key.wVirtualKeyCode == VK_UP ? -1 : key.wVirtualKeyCode == VK_DOWN ? 1 : 0;
            return true;
        }
    }
}

}  // namespace

int main() {
    HANDLE keyboard = CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_EXISTING, 0, nullptr);
    HANDLE screen = GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD found_mode = 0;
    if (keyboard == INVALID_HANDLE_VALUE || !GetConsoleMode(keyboard, &found_mode)) return 1;
    SetConsoleMode(keyboard, 0);
    int marked = 0;
    for (int move = 1; move != 0;) {
        clear_console_screen(screen);
        const std::wstring text = menu_text(marked);
        DWORD written = 0;
        WriteConsoleW(screen, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
        if (!next_move(keyboard, move)) break;
        marked = std::max(0, std::min(menu_item_count - 1, marked + move));
    }
    SetConsoleMode(keyboard, found_mode);
    CloseHandle(keyboard);
    return 0;
}
