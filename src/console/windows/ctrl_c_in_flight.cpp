#include "console/windows/ctrl_c_in_flight.h"

#include <windows.h>
#include <tlhelp32.h>

#include <vector>

namespace {

bool runs_under_wine() {
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

// The threads of this process but the calling one. The program starts none,
// so under Wine these are control routines. (On Windows the system's own
// worker threads would be among them: there is nothing to wait for there.)
std::vector<DWORD> other_threads() {
    std::vector<DWORD> ids;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return ids;
    THREADENTRY32 entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry)) {
        if (entry.th32OwnerProcessID == GetCurrentProcessId() && entry.th32ThreadID != GetCurrentThreadId()) {
            ids.push_back(entry.th32ThreadID);
        }
    }
    CloseHandle(snapshot);
    return ids;
}

// Waits for each; false when none was left to wait for.
bool waited_for(const std::vector<DWORD>& threads) {
    bool waited = false;
    for (DWORD id : threads) {
        HANDLE thread = OpenThread(SYNCHRONIZE, FALSE, id);
        if (thread == nullptr) continue;  // ended meanwhile
        WaitForSingleObject(thread, INFINITE);
        CloseHandle(thread);
        waited = true;
    }
    return waited;
}

}  // namespace

void wait_for_ctrl_c_in_flight() {
    static const bool under_wine = runs_under_wine();
    if (!under_wine) return;
    // Again until none is left: a routine running may have taken the signal
    // of a later Ctrl+C and started the next.
    while (waited_for(other_threads())) {
    }
}
