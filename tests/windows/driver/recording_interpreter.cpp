// Stands in for the command interpreter in the Wine session tests. Called as
// "interpreter /c LINE", it appends LINE to the file that NETOMIRU_TEST_RECORD
// names. For "cls" it has the system's cmd.exe clear the screen, as an
// interpreter would; for any other line it writes sixty numbered lines, more
// than a screen holds, and ends with status 0.
#include <windows.h>

#include <string>

namespace {

std::string utf8(const std::wstring& text) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(), size, nullptr, nullptr);
    return bytes;
}

void write_all(HANDLE file, const std::string& bytes) {
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

void record(const std::wstring& line) {
    wchar_t path[MAX_PATH];
    if (GetEnvironmentVariableW(L"NETOMIRU_TEST_RECORD", path, MAX_PATH) == 0) return;
    HANDLE file = CreateFileW(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    write_all(file, utf8(line) + "\n");
    CloseHandle(file);
}

int system_cls() {
    wchar_t system[MAX_PATH];
    GetSystemDirectoryW(system, MAX_PATH);
    const std::wstring cmd = std::wstring(system) + L"\\cmd.exe";
    std::wstring line = L"cmd.exe /c cls";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(cmd.c_str(), line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process)) return 1;
    CloseHandle(process.hThread);
    WaitForSingleObject(process.hProcess, INFINITE);
    CloseHandle(process.hProcess);
    return 0;
}

}  // namespace

int main() {
    const std::wstring whole = GetCommandLineW();
    const std::size_t switch_at = whole.find(L" /c ");
    const std::wstring line = switch_at == std::wstring::npos ? L"<" + whole + L">" : whole.substr(switch_at + 4);
    record(line);
    if (line == L"cls") return system_cls();
    std::string output;
    for (int number = 1; number <= 60; ++number) output += "output line " + std::to_string(number) + "\r\n";
    write_all(GetStdHandle(STD_OUTPUT_HANDLE), output);
    return 0;
}
