// run_command and clear_screen: each command line through the command interpreter.
#include <windows.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "console/windows/console_modes.h"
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

// COMSPEC, else cmd.exe along PATH (and only there: not the current directory).
std::wstring command_interpreter() {
    std::wstring interpreter = environment_variable(L"COMSPEC");
    if (!interpreter.empty()) return interpreter;
    const std::wstring path = environment_variable(L"PATH");
    if (path.empty()) return {};
    wchar_t found[MAX_PATH];
    const DWORD length = SearchPathW(path.c_str(), L"cmd.exe", nullptr, MAX_PATH, found, nullptr);
    if (length == 0 || length >= MAX_PATH) return {};
    return std::wstring(found, length);
}

}  // namespace

int run_command(const char* command_line) {
    // Output needs no flushing: every write has reached its handle already.
    drop_unread_input();
    const std::wstring interpreter = command_interpreter();
    if (interpreter.empty()) return -1;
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
    return have_status ? static_cast<int>(status) : -1;
}

void clear_screen() {
    run_command("cls");
}
