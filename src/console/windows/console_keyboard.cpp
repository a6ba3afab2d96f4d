// The console keyboard: read_key and the two input modes the program keeps
// between console_start and console_stop.
#include "console/windows/console_keyboard.h"

#include <windows.h>

#include <cstdlib>
#include <deque>
#include <string>

#include "console/console.h"
#include "console/windows/ctrl_c_in_flight.h"
#include "console/windows/pure/line_read.h"
#include "console/windows/pure/windows_key_table.h"
#include "console/windows/text_encoding.h"
#include "console/windows/text_output.h"

namespace {

// CONIN$ rather than standard input: keys come from the console even when
// standard input is redirected.
HANDLE keyboard = INVALID_HANDLE_VALUE;

// The input mode open_keyboard found, which close_keyboard puts back.
DWORD found_mode = 0;
bool mode_found = false;

// Codes of a key already read that later calls deliver, and for each the
// length in bytes of the character it is the first byte of (0 for the rest
// of a character, 1 for the codes of a two-code key).
std::deque<int> pending_codes;
std::deque<int> pending_lengths;

// The length that came with the code read_key gave last.
int delivered_length = 1;

// The first half of a character outside the Basic Multilingual Plane, which
// the console delivers as two key events.
wchar_t pending_high_surrogate = 0;

unsigned modifier_flags(DWORD control_key_state) {
    unsigned flags = 0;
    if ((control_key_state & SHIFT_PRESSED) != 0) flags |= modifier_shift;
    if ((control_key_state & (LEFT_CTRL_PRESSED | RIGHT_CTRL_PRESSED)) != 0) flags |= modifier_ctrl;
    if ((control_key_state & (LEFT_ALT_PRESSED | RIGHT_ALT_PRESSED)) != 0) flags |= modifier_alt;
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

// Digits typed on the numeric keypad with Alt held, since Alt went down.
bool alt_numpad_digits = false;

// Alt+numpad: the console gives the character with the release of Alt,
// after digits typed on the numeric keypad with Alt held, which carry none.
// Any other key between ends it, and a release of Alt after no digits is no
// character, whatever it carries (Wine gives it that of Alt+Q or Alt+Enter).
bool is_alt_numpad_character(const KEY_EVENT_RECORD& key) {
    const bool alt_held = (key.dwControlKeyState & (LEFT_ALT_PRESSED | RIGHT_ALT_PRESSED)) != 0;
    if (key.bKeyDown) {
        const bool keypad_digit = key.wVirtualKeyCode >= VK_NUMPAD0 && key.wVirtualKeyCode <= VK_NUMPAD9;
        if (keypad_digit && alt_held) {
            alt_numpad_digits = true;
        } else if (key.wVirtualKeyCode != VK_MENU) {
            alt_numpad_digits = false;
        }
        return false;
    }
    if (key.wVirtualKeyCode != VK_MENU) return false;
    const bool composed = alt_numpad_digits;
    alt_numpad_digits = false;
    return composed && key.uChar.UnicodeChar != 0;
}

// Queues the codes of one key event, once per auto-repeat.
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
            pending_lengths.insert(pending_lengths.end(), 2, 1);
        } else {
            // The console's own conversion made the bytes: their number is the
            // character's length in every code page (GB18030's four included).
            for (char byte : bytes) pending_codes.push_back(static_cast<signed char>(byte));
            pending_lengths.push_back(static_cast<int>(bytes.size()));
            pending_lengths.insert(pending_lengths.end(), bytes.size() - 1, 0);
        }
    }
}

[[noreturn]] void end_on_lost_keyboard() {
    console_stop();
    write_to_standard_error("netomiru: コンソールのキーボードを読めなくなりました。終了します。\n");
    std::exit(EXIT_FAILURE);
}

}  // namespace

bool open_keyboard(DWORD& error) {
    keyboard = CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, 0, nullptr);
    // Wine's console starts reading the terminal, and puts it in its raw
    // mode, only when a program first reads or waits for console input; until
    // then the terminal itself echoes what is typed and turns Enter into LF
    // (Ctrl+Enter). A wait that returns at once starts it before the first
    // screen is drawn, so keys typed as that screen appears are keys.
    if (keyboard != INVALID_HANDLE_VALUE) WaitForSingleObject(keyboard, 0);
    if (keyboard == INVALID_HANDLE_VALUE || !GetConsoleMode(keyboard, &found_mode)) {
        error = GetLastError();
        return false;
    }
    mode_found = true;
    return true;
}

void close_keyboard() {
    if (mode_found) {
        SetConsoleMode(keyboard, found_mode);
        wait_for_ctrl_c_in_flight();  // one typed at the last key wait ends nothing
        SetConsoleCtrlHandler(nullptr, FALSE);
    }
    mode_found = false;
    if (keyboard != INVALID_HANDLE_VALUE) CloseHandle(keyboard);
    keyboard = INVALID_HANDLE_VALUE;
    pending_codes.clear();
    pending_lengths.clear();
    delivered_length = 1;
    pending_high_surrogate = 0;
    alt_numpad_digits = false;
}

void use_key_mode() {
    if (!mode_found) return;
    SetConsoleMode(keyboard, 0);
    wait_for_ctrl_c_in_flight();  // one typed at the prompt or during a command ends the program
    SetConsoleCtrlHandler(nullptr, TRUE);
}

void use_tool_mode() {
    if (!mode_found) return;
    // Virtual-terminal input off: the line editor takes the arrows as keys.
    SetConsoleMode(keyboard, (found_mode | ENABLE_PROCESSED_INPUT | ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT) &
                                 ~static_cast<DWORD>(ENABLE_VIRTUAL_TERMINAL_INPUT));
    wait_for_ctrl_c_in_flight();  // one typed at the key wait before ends nothing
    // Set while a child starts, the flag would be inherited: the command
    // could not be stopped with Ctrl+C.
    SetConsoleCtrlHandler(nullptr, FALSE);
}

void end_as_ctrl_c_does() {
    console_stop();
    ExitProcess(status_control_c_exit);
}

int read_key() {
    // The console is in key mode: the input buffer is never flushed, keys
    // typed ahead are the next keys.
    while (pending_codes.empty()) {
        INPUT_RECORD record{};
        DWORD count = 0;
        if (!ReadConsoleInputW(keyboard, &record, 1, &count)) end_on_lost_keyboard();
        if (count != 1 || record.EventType != KEY_EVENT) continue;
        const KEY_EVENT_RECORD& key = record.Event.KeyEvent;
        if (is_alt_numpad_character(key) || key.bKeyDown) queue_key(key);
    }
    const int code = pending_codes.front();
    pending_codes.pop_front();
    delivered_length = pending_lengths.front();
    pending_lengths.pop_front();
    return code;
}

int delivered_character_length() { return delivered_length; }
