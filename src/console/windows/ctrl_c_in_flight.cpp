#include "console/windows/ctrl_c_in_flight.h"

#include <windows.h>

namespace {

// ntdll's walk through a process's threads, each handle opened with access.
// A thread counts from its creation, before it has begun to run.
using next_thread_call = LONG(WINAPI*)(HANDLE process, HANDLE thread, ACCESS_MASK access, ULONG attributes,
                                       ULONG flags, HANDLE* next);

// Wine's ntdll names its version; only there is there anything to wait for.
// Null also under a Wine too old to walk threads, which then waits for none.
next_thread_call wine_thread_walk() {
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    if (ntdll == nullptr || GetProcAddress(ntdll, "wine_get_version") == nullptr) return nullptr;
    return reinterpret_cast<next_thread_call>(reinterpret_cast<void*>(GetProcAddress(ntdll, "NtGetNextThread")));
}

// A control routine ends as soon as it has run; a thread that lives longer
// than this is something else (a Wine of other habits). The walk stops at it,
// so a mode change never hangs on one; each later mode change waits for it
// again, up to this long each time.
constexpr DWORD longest_control_routine_ms = 2000;

// Waits for every thread of this process but the calling one: the program
// starts none, so under Wine they are control routines. (On Windows the
// system's own worker threads would be among them.) True when one ended, so
// that the caller looks again; false when none was there or one outlived
// the bound.
bool waited_for_other_threads(next_thread_call next_thread) {
    bool ended_one = false;
    bool outlived = false;
    HANDLE thread = nullptr;
    HANDLE next = nullptr;
    while (!outlived &&
           next_thread(GetCurrentProcess(), thread, SYNCHRONIZE | THREAD_QUERY_LIMITED_INFORMATION, 0, 0, &next) == 0) {
        if (thread != nullptr) CloseHandle(thread);
        thread = next;
        if (GetThreadId(thread) == GetCurrentThreadId()) continue;
        if (WaitForSingleObject(thread, longest_control_routine_ms) == WAIT_OBJECT_0) {
            ended_one = true;
        } else {
            outlived = true;
        }
    }
    if (thread != nullptr) CloseHandle(thread);
    return ended_one && !outlived;
}

}  // namespace

void wait_for_ctrl_c_in_flight() {
    static const next_thread_call next_thread = wine_thread_walk();
    if (next_thread == nullptr) return;
    // Again until none is left: a routine running may have taken the signal
    // of a later Ctrl+C and started the next.
    while (waited_for_other_threads(next_thread)) {
    }
}
