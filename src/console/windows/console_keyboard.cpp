// The console keyboard: console_start, console_stop and read_key.
#include <windows.h>

#include <cstdlib>
#include <deque>
#include <string>

#include "console/console.h"
#include "console/windows/text_encoding.h"
#include "console/windows/text_output.h"
#include "console/windows_key_table.h"

namespace {

// CONIN$ rather than standard input: keys come from the console even when
// standard input is redirected.
HANDLE keyboard = INVALID_HANDLE_VALUE;

// Codes of a key already read that later calls deliver.
std::deque<int> pending_codes;

// The first half of a character outside the Basic Multilingual Plane, which
// the console delivers as two key events.
wchar_t pending_high_surrogate = 0;

unsigned modifier_flags(DWORD control_key_state) {
    unsigned flags = 0;
    if ((control_key_state & SHIFT_PRESSED) != 0) flags |= key_shift;
    if ((control_key_state & (LEFT_CTRL_PRESSED | RIGHT_CTRL_PRESSED)) != 0) flags |= key_ctrl;
    if ((control_key_state & (LEFT_ALT_PRESSED | RIGHT_ALT_PRESSED)) != 0) flags |= key_alt;
    return flags;
}

// The bytes of a typed character in the console's input code page; empty
// while the first half of a surrogate pair waits for the second.
std::string character_bytes(wchar_t character) {
    if (IS_HIGH_SURROGATE(character)) {
        pending_high_surrogate = character;
        return {};
    }
    std::wstring wide;
    if (IS_LOW_SURROGATE(character) && pending_high_surrogate != 0) wide += pending_high_surrogate;
    pending_high_surrogate = 0;
    wide += character;
    return utf16_to_code_page(wide, GetConsoleCP());
}

// Queues the codes of one key-down event, once per auto-repeat.
void queue_key(const KEY_EVENT_RECORD& key) {
    wchar_t character = key.uChar.UnicodeChar;
    // Wine's console gives Esc without its character; Windows gives 27.
    if (character == 0 && key.wVirtualKeyCode == VK_ESCAPE) character = 0x1B;
    const int extended = extended_key_code(key.wVirtualKeyCode, modifier_flags(key.dwControlKeyState), character != 0);
    std::string bytes;
    if (extended == 0) {
        if (character == 0) return;  // Shift, Ctrl, Alt alone, Caps Lock and the like
        bytes = character_bytes(character);
        if (bytes.empty()) return;
    }
    const int repeats = key.wRepeatCount > 1 ? key.wRepeatCount : 1;
    for (int repeat = 0; repeat < repeats; ++repeat) {
        if (extended != 0) {
            pending_codes.push_back(0);
            pending_codes.push_back(extended);
        } else {
            for (char byte : bytes) pending_codes.push_back(static_cast<signed char>(byte));
        }
    }
}

[[noreturn]] void keyboard_lost() {
    console_stop();
    write_to_standard_error("netomiru: コンソールのキーボードを読めなくなりました。終了します。\n");
    std::exit(EXIT_FAILURE);
}

}  // namespace

bool console_start() {
    keyboard = CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, 0, nullptr);
    DWORD mode = 0;
    if (keyboard == INVALID_HANDLE_VALUE || !GetConsoleMode(keyboard, &mode)) {
        const std::string error = std::to_string(GetLastError());
        console_stop();
        write_to_standard_error("netomiru: コンソールのキーボード (CONIN$) を読めません (エラー " + error + ")\n");
        return false;
    }
    return true;
}

void console_stop() {
    if (keyboard != INVALID_HANDLE_VALUE) CloseHandle(keyboard);
    keyboard = INVALID_HANDLE_VALUE;
    pending_codes.clear();
    pending_high_surrogate = 0;
}

int read_key() {
    if (pending_codes.empty()) {
        DWORD found_mode = 0;
        if (!GetConsoleMode(keyboard, &found_mode)) keyboard_lost();
        // No line input, no echo, and no processed input, so Ctrl+C is the key 3.
        // Only for the wait: at the address prompt and while a command runs the
        // console works as found. The input buffer is never flushed: keys typed
        // ahead are the next keys.
        SetConsoleMode(keyboard, 0);
        bool read_failed = false;
        while (pending_codes.empty()) {
            INPUT_RECORD record{};
            DWORD count = 0;
            if (!ReadConsoleInputW(keyboard, &record, 1, &count)) {
                read_failed = true;
                break;
            }
            if (count == 1 && record.EventType == KEY_EVENT && record.Event.KeyEvent.bKeyDown) {
                queue_key(record.Event.KeyEvent);
            }
        }
        SetConsoleMode(keyboard, found_mode);
        if (read_failed) keyboard_lost();
    }
    const int code = pending_codes.front();
    pending_codes.pop_front();
    return code;
}
