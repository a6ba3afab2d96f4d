// The console keyboard on a real console (run by tests/wine on a terminal,
// where Wine gives the program one): key events written into its input
// buffer, as the console makes them from the keyboard, come out of read_key
// as the codes the menus read; the input modes kept from console_start to
// console_stop; the address prompt's line.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "console/token_reader.h"
#include "console/windows/standard_input.h"

namespace {

HANDLE open_console_input() {
    return CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                       OPEN_EXISTING, 0, nullptr);
}

INPUT_RECORD key_event(bool down, WORD virtual_key, wchar_t character, DWORD state = 0, WORD repeats = 1) {
    INPUT_RECORD record{};
    record.EventType = KEY_EVENT;
    record.Event.KeyEvent.bKeyDown = down ? TRUE : FALSE;
    record.Event.KeyEvent.wRepeatCount = repeats;
    record.Event.KeyEvent.wVirtualKeyCode = virtual_key;
    record.Event.KeyEvent.uChar.UnicodeChar = character;
    record.Event.KeyEvent.dwControlKeyState = state;
    return record;
}

// A key pressed and released, as a console reports it.
std::vector<INPUT_RECORD> typed(WORD virtual_key, wchar_t character, DWORD state = 0) {
    return {key_event(true, virtual_key, character, state), key_event(false, virtual_key, character, state)};
}

std::vector<INPUT_RECORD> typed_text(const std::wstring& text) {
    std::vector<INPUT_RECORD> records;
    for (wchar_t character : text) {
        const WORD virtual_key = character == L'\r'  ? VK_RETURN
                                 : character == L'.' ? VK_OEM_PERIOD
                                                     : static_cast<WORD>(towupper(character));
        for (const INPUT_RECORD& record : typed(virtual_key, character)) records.push_back(record);
    }
    return records;
}

void write_records(HANDLE input, const std::vector<INPUT_RECORD>& records) {
    DWORD written = 0;
    ASSERT_TRUE(WriteConsoleInputW(input, records.data(), static_cast<DWORD>(records.size()), &written));
    ASSERT_EQ(written, records.size());
}

DWORD console_mode(HANDLE input) {
    DWORD mode = 0;
    EXPECT_TRUE(GetConsoleMode(input, &mode));
    return mode;
}

struct keyboard_case {
    const char* name;
    std::vector<INPUT_RECORD> records;
    std::vector<int> codes;
};

constexpr DWORD alt = LEFT_ALT_PRESSED;
constexpr DWORD ctrl = LEFT_CTRL_PRESSED;

const keyboard_case keyboard_cases[] = {
    {"a letter", typed('Q', L'q'), {113}},
    {"a key release alone gives nothing", {key_event(false, 'Q', L'q')}, {}},
    {"an arrow", typed(VK_UP, 0), {0, 72}},
    {"auto-repeat gives one key per repeat", {key_event(true, VK_DOWN, 0, 0, 3)}, {0, 80, 0, 80, 0, 80}},
    {"shift alone gives nothing", typed(VK_SHIFT, 0, SHIFT_PRESSED), {}},
    // In key mode Ctrl+C stays in the buffer as a key, even typed before the read.
    {"ctrl c", typed('C', 3, ctrl), {3}},
    {"ctrl enter", {key_event(true, VK_CONTROL, 0, ctrl), key_event(true, VK_RETURN, 10, ctrl)}, {10}},
    {"alt enter", {key_event(true, VK_MENU, 0, alt), key_event(true, VK_RETURN, 13, alt)}, {0, 28}},
    {"alt backspace", typed(VK_BACK, 8, alt), {0, 14}},
    {"alt tab", typed(VK_TAB, 9, alt), {0, 165}},
    {"escape without its character, as Wine gives it", typed(VK_ESCAPE, 0), {27}},
    {"alt escape without its character", typed(VK_ESCAPE, 0, alt), {0, 1}},
    {"alt alone, released without a character", typed(VK_MENU, 0, alt), {}},
    // Alt held, 6 and 5 on the keypad, Alt released: "A" comes with the release.
    {"alt numpad 65",
     {key_event(true, VK_MENU, 0, alt), key_event(true, VK_NUMPAD6, 0, alt), key_event(false, VK_NUMPAD6, 0, alt),
      key_event(true, VK_NUMPAD5, 0, alt), key_event(false, VK_NUMPAD5, 0, alt), key_event(false, VK_MENU, L'A', 0)},
     {65}},
    // Released first, Alt carries the character of the key still held (as
    // Wine gives it): no digits on the keypad, so no character.
    {"alt q released alt first",
     {key_event(true, VK_MENU, 0, alt), key_event(true, 'Q', L'q', alt), key_event(false, VK_MENU, L'q', 0),
      key_event(false, 'Q', L'q', 0)},
     {0, 16}},
    {"alt enter released alt first",
     {key_event(true, VK_MENU, 0, alt), key_event(true, VK_RETURN, 13, alt), key_event(false, VK_MENU, 13, 0),
      key_event(false, VK_RETURN, 13, 0)},
     {0, 28}},
    {"alt numpad digits, then a key that ends them",
     {key_event(true, VK_MENU, 0, alt), key_event(true, VK_NUMPAD6, 0, alt), key_event(false, VK_NUMPAD6, 0, alt),
      key_event(true, 'Q', L'q', alt), key_event(false, VK_MENU, L'A', 0)},
     {0, 16}},
    {"alt numpad digits, then alt q released alt first",
     {key_event(true, VK_MENU, 0, alt), key_event(true, VK_NUMPAD6, 0, alt), key_event(false, VK_MENU, L'\x06', 0),
      key_event(true, VK_MENU, 0, alt), key_event(true, 'Q', L'q', alt), key_event(false, VK_MENU, L'q', 0)},
     {6, 0, 16}},
};

TEST(WindowsKeyboard, KeyEventsGiveTheirCodesInOrder) {
    HANDLE input = open_console_input();
    ASSERT_NE(input, INVALID_HANDLE_VALUE) << "no console";
    ASSERT_TRUE(console_start());
    const std::vector<INPUT_RECORD> end_mark = {key_event(true, 'Z', L'z')};
    for (const keyboard_case& key : keyboard_cases) {
        write_records(input, key.records);
        write_records(input, end_mark);
        // All of it waits in the buffer (no record taken as a signal), so
        // reading up to the mark cannot block.
        DWORD waiting = 0;
        ASSERT_TRUE(GetNumberOfConsoleInputEvents(input, &waiting));
        ASSERT_EQ(waiting, key.records.size() + end_mark.size()) << key.name;
        std::vector<int> codes;
        for (int code = read_key(); code != 'z'; code = read_key()) codes.push_back(code);
        EXPECT_EQ(codes, key.codes) << key.name;
    }
    console_stop();
    CloseHandle(input);
}

TEST(WindowsKeyboard, KeyModeFromStartToStopThenTheModeAsFound) {
    HANDLE input = open_console_input();
    ASSERT_NE(input, INVALID_HANDLE_VALUE) << "no console";
    const DWORD saved = console_mode(input);
    // A usual console, and one that a killed program left without line input.
    for (const DWORD found : {DWORD{ENABLE_PROCESSED_INPUT | ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT}, DWORD{0}}) {
        ASSERT_TRUE(SetConsoleMode(input, found));
        ASSERT_TRUE(console_start());
        EXPECT_EQ(console_mode(input), 0u) << found;
        EXPECT_EQ(run_command("exit 0"), 0);
        EXPECT_EQ(console_mode(input), 0u) << "after a command, " << found;
        console_stop();
        EXPECT_EQ(console_mode(input), found);
        console_stop();
        EXPECT_EQ(console_mode(input), found) << "stopped twice";
    }
    SetConsoleMode(input, saved);
    CloseHandle(input);
}

// The console's own line, typed or pasted: its first word is the address,
// and no part of a line longer than a console read is a later one.
TEST(WindowsKeyboard, ThePromptReadsLinesInAConsoleFoundWithoutLineInput) {
    HANDLE input = open_console_input();
    ASSERT_NE(input, INVALID_HANDLE_VALUE) << "no console";
    const DWORD saved = console_mode(input);
    ASSERT_TRUE(SetConsoleMode(input, 0));
    HANDLE saved_standard_input = GetStdHandle(STD_INPUT_HANDLE);
    SetStdHandle(STD_INPUT_HANDLE, input);
    ASSERT_TRUE(console_start());
    const struct {
        std::wstring typed;
        std::string address;
    } lines[] = {
        {L"  first second\r", "first"},
        {std::wstring(4094, L'x') + L" 127.0.0.1\r", std::string(longest_kept_word, 'x')},
        {std::wstring(4200, L'x') + L" 127.0.0.1\r", std::string(longest_kept_word, 'x')},
        {L"next\r", "next"},
    };
    for (const auto& line : lines) write_records(input, typed_text(line.typed));
    for (const auto& line : lines) {
        std::string address;
        EXPECT_TRUE(read_token(address));
        EXPECT_EQ(address, line.address);
        EXPECT_EQ(console_mode(input), 0u) << "key mode again after the prompt";
        drop_typed_line();  // the rest must not reach the tests that read standard input later
    }
    console_stop();
    EXPECT_EQ(console_mode(input), 0u);
    SetStdHandle(STD_INPUT_HANDLE, saved_standard_input);
    SetConsoleMode(input, saved);
    CloseHandle(input);
}

HANDLE open_console_output() {
    return CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                       OPEN_EXISTING, 0, nullptr);
}

// A console found with processed output or wrap off, as another program may
// leave it: both on from start to stop, the other flags left, then as found.
TEST(WindowsConsoleOutput, ProcessedOutputAndWrapOnFromStartToStopThenTheModeAsFound) {
    HANDLE screen = open_console_output();
    ASSERT_NE(screen, INVALID_HANDLE_VALUE) << "no console";
    const DWORD saved = console_mode(screen);
    constexpr DWORD wanted = ENABLE_PROCESSED_OUTPUT | ENABLE_WRAP_AT_EOL_OUTPUT;
    for (const DWORD found : {DWORD{0}, DWORD{ENABLE_WRAP_AT_EOL_OUTPUT}, DWORD{ENABLE_PROCESSED_OUTPUT}, wanted}) {
        ASSERT_TRUE(SetConsoleMode(screen, found));
        ASSERT_TRUE(console_start());
        EXPECT_EQ(console_mode(screen) & wanted, wanted) << "found " << found;
        console_stop();
        EXPECT_EQ(console_mode(screen), found);
        console_stop();
        EXPECT_EQ(console_mode(screen), found) << "stopped twice";
    }
    SetConsoleMode(screen, saved);
    CloseHandle(screen);
}

// A typed character's length is what the console's conversion gave for the
// input code page, four bytes of GB18030 and three of UTF-8 included, so no
// byte of it is taken as a key of its own.
TEST(WindowsKeyboard, ATypedCharacterIsTakenWholeInEveryCodePage) {
    HANDLE input = open_console_input();
    ASSERT_NE(input, INVALID_HANDLE_VALUE) << "no console";
    const UINT saved_code_page = GetConsoleCP();
    struct character_case {
        UINT code_page;
        wchar_t character;
        std::size_t length;
    };
    for (const character_case& c : {character_case{54936, L'\x00C0', 4},  // À: 81 30 86 30 in GB18030
                                    character_case{54936, L'\x4E2D', 2},  // 中
                                    character_case{65001, L'\x3042', 3},  // あ
                                    character_case{932, L'\x3042', 2}}) {
        // Wine's console takes no GB18030; a Windows console does.
        if (!SetConsoleCP(c.code_page)) {
            EXPECT_EQ(c.code_page, 54936u) << "the console takes no code page " << c.code_page;
            continue;
        }
        ASSERT_TRUE(console_start());
        write_records(input, typed(0, c.character));
        write_records(input, typed('Z', L'z'));
        std::vector<int> codes = {read_key()};
        const int length = key_character_length(codes.front());
        for (int code = read_key(); code != 'z'; code = read_key()) codes.push_back(code);
        console_stop();
        EXPECT_EQ(static_cast<std::size_t>(length), c.length) << "code page " << c.code_page;
        EXPECT_EQ(codes.size(), c.length) << "code page " << c.code_page;
    }
    SetConsoleCP(saved_code_page);
    CloseHandle(input);
}

}  // namespace
