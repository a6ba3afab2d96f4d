// Starts the program named by its command line's rest with the console's
// own handles as its standard handles, and ends with its status. Windows
// gives a program started in a pseudo console those handles itself when its
// parent names none; Wine 8 leaves them null, so the pseudo console tests
// start the program through this under Wine.
#include <windows.h>

#include <string>

namespace {

// The command line after the launcher's own name, quoted or not.
std::wstring rest_of_command_line() {
    const std::wstring whole = GetCommandLineW();
    std::size_t at = 0;
    if (!whole.empty() && whole[0] == L'"') {
        at = whole.find(L'"', 1);
        at = at == std::wstring::npos ? whole.size() : at + 1;
    } else {
        at = whole.find(L' ');
        if (at == std::wstring::npos) at = whole.size();
    }
    while (at < whole.size() && whole[at] == L' ') ++at;
    return whole.substr(at);
}

HANDLE open_console(const wchar_t* name) {
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    return CreateFileW(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited, OPEN_EXISTING,
                       0, nullptr);
}

}  // namespace

int main() {
    std::wstring line = rest_of_command_line();
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = open_console(L"CONIN$");
    startup.hStdOutput = open_console(L"CONOUT$");
    startup.hStdError = startup.hStdOutput;
    PROCESS_INFORMATION process{};
    if (line.empty() || !CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                                        &process)) {
        return 125;
    }
    // Ctrl+C is the program's alone: this process outlives it to give its status.
    SetConsoleCtrlHandler(nullptr, TRUE);
    CloseHandle(process.hThread);
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 125;
    GetExitCodeProcess(process.hProcess, &status);
    return static_cast<int>(status);
}
