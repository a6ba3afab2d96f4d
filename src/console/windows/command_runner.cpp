// run_command and clear_screen: each command line through the command
// interpreter, except a "cls" that the system's own would carry out.
#include <windows.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "console/console.h"
#include "console/windows/console_keyboard.h"
#include "console/windows/pure/interpreter_choice.h"
#include "console/windows/pure/line_read.h"
#include "console/windows/screen_clear.h"
#include "console/windows/standard_input.h"
#include "console/windows/text_encoding.h"

namespace {

std::wstring environment_variable(const wchar_t* name) {
    const DWORD size = GetEnvironmentVariableW(name, nullptr, 0);
    if (size == 0) return {};
    std::wstring value(size, L'\0');
    const DWORD length = GetEnvironmentVariableW(name, value.data(), size);
    value.resize(length < size ? length : 0);
    return value;
}

bool is_file(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// The volume and index that name a file whatever path leads to it.
bool file_identity(const std::wstring& path, BY_HANDLE_FILE_INFORMATION& identity) {
    HANDLE file = CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    const BOOL known = GetFileInformationByHandle(file, &identity);
    CloseHandle(file);
    return known != FALSE;
}

std::wstring running_program() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) return {};
        if (length < path.size()) return path.substr(0, length);
        path.resize(path.size() * 2);
    }
}

// The program as its own interpreter would start a copy for every clear,
// which starts another, without end.
bool is_this_program(const std::wstring& path) {
    BY_HANDLE_FILE_INFORMATION candidate{};
    BY_HANDLE_FILE_INFORMATION self{};
    if (!file_identity(path, candidate) || !file_identity(running_program(), self)) {
        return CompareStringOrdinal(path.c_str(), -1, running_program().c_str(), -1, TRUE) == CSTR_EQUAL;
    }
    return candidate.dwVolumeSerialNumber == self.dwVolumeSerialNumber &&
           candidate.nFileIndexHigh == self.nFileIndexHigh && candidate.nFileIndexLow == self.nFileIndexLow;
}

// COMSPEC as Windows finds a command name, else cmd.exe along PATH (and only
// there: not the current directory). Looked up again only when one of the
// three variables has changed: under Wine, looking up and opening the files
// for every redraw made a key take a third longer.
const interpreter_choice& command_interpreter() {
    static std::wstring looked_up_for;
    static interpreter_choice choice;
    const std::wstring comspec = environment_variable(L"COMSPEC");
    const std::wstring path = environment_variable(L"PATH");
    const std::wstring extensions = environment_variable(L"PATHEXT");
    std::wstring variables = comspec + L'\n' + path + L'\n' + extensions;
    if (choice.kind == interpreter_kind::missing || variables != looked_up_for) {
        choice = choose_interpreter(comspec, path, extensions, is_file, is_this_program);
        looked_up_for = std::move(variables);
    }
    return choice;
}

// What cmd.exe's cls would do, without starting it: only for a console,
// which is what cmd.exe clears (redirected, its cls writes a form feed).
// A handle that is no console fails the first console call.
bool clear_console_output() {
    HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    return out != INVALID_HANDLE_VALUE && out != nullptr && clear_console_screen(out);
}

int start_and_wait(const std::wstring& interpreter, const char* command_line) {
    // A path with a blank is quoted, or the interpreter would misread its own name.
    const bool quote = interpreter.find_first_of(L" \t") != std::wstring::npos;
    std::wstring line = quote ? L"\"" + interpreter + L"\"" : interpreter;
    line += L" /c ";
    line += utf8_to_utf16(command_line);
    // CreateProcessW may write into the command line it is given.
    std::vector<wchar_t> writable_line(line.begin(), line.end());
    writable_line.push_back(L'\0');
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    use_tool_mode();
    if (!CreateProcessW(interpreter.c_str(), writable_line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                        &startup, &process)) {
        use_key_mode();
        return -1;
    }
    CloseHandle(process.hThread);
    WaitForSingleObject(process.hProcess, INFINITE);
    use_key_mode();
    DWORD status = 0;
    const BOOL have_status = GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hProcess);
    // The Ctrl+C that ended the command ends the program too, even where the
    // wait returned before the system's control routine ran here.
    if (have_status && status == status_control_c_exit) end_as_ctrl_c_does();
    return have_status ? static_cast<int>(status) : -1;
}

}  // namespace

int run_command(const char* command_line) {
    // Output needs no flushing: every write has reached its handle already.
    drop_typed_line();
    const interpreter_choice& interpreter = command_interpreter();
    if (interpreter.kind == interpreter_kind::missing || interpreter.kind == interpreter_kind::this_program) return -1;
    // cmd.exe ends its cls with status 0; starting it for every redraw cost a
    // process per key.
    if (interpreter.kind == interpreter_kind::system && std::strcmp(command_line, "cls") == 0 && clear_console_output()) {
        return 0;
    }
    return start_and_wait(interpreter.path, command_line);
}

void clear_screen() {
    run_command("cls");
}
