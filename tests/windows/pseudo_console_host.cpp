/*
 * Runs a program in a pseudo console, with one pipe for typed bytes and one for its output.
 * start_in_pseudo_console makes the pipes and the console, starts the reader thread and only then
 * the program. The reader appends to the shared console_output under its guard and signals
 * changed, which output_after and the destructor wait on. The destructor goes in a fixed order:
 * program, key pipe, console, then the reader, whose end depends on the console being closed.
 */
#include "pseudo_console_host.h"

#include <vector>

namespace {

// Resets the handle, so a second close does nothing; null and INVALID_HANDLE_VALUE both count as
// none.
void close_handle(HANDLE& handle) {
    if (handle != INVALID_HANDLE_VALUE && handle != nullptr) CloseHandle(handle);
    handle = INVALID_HANDLE_VALUE;
}

std::string error_text(const char* call) { return std::string(call) + " failed, error " + std::to_string(GetLastError()); }

// The console writes its output whether anyone reads or not, and closing it
// may wait for its output to be read: a thread reads it to its end.
void read_output(const std::shared_ptr<console_output>& output) {
    char buffer[4096];
    for (;;) {
        DWORD got = 0;
        const BOOL read = ReadFile(output->pipe, buffer, sizeof buffer, &got, nullptr);
        // Locked only after ReadFile returns: a read that blocks must not keep output_after from
        // the bytes already here.
        const std::lock_guard<std::mutex> lock(output->guard);
        if (!read || got == 0) {
            output->ended = true;
            output->changed.notify_all();
            return;
        }
        output->bytes.append(buffer, got);
        output->changed.notify_all();
    }
}

// Without STARTF_USESTDHANDLES a new program takes its parent's standard
// handles where they are no console's; Windows Terminal has none. Null for
// the start, the program gets the pseudo console's own.
BOOL create_process_without_standard_handles(std::vector<wchar_t>& line, STARTUPINFOEXW& startup,
                                             PROCESS_INFORMATION& process) {
    constexpr DWORD standard[] = {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE};
    HANDLE kept[3];
    // The standard handles belong to the whole process, so until they are put back every other
    // thread gets null for them too.
    for (int i = 0; i < 3; ++i) {
        kept[i] = GetStdHandle(standard[i]);
        SetStdHandle(standard[i], nullptr);
    }
    const BOOL started = CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, EXTENDED_STARTUPINFO_PRESENT,
                                        nullptr, nullptr, &startup.StartupInfo, &process);
    const DWORD error = GetLastError();
    for (int i = 0; i < 3; ++i) SetStdHandle(standard[i], kept[i]);
    // SetStdHandle may replace the last error, and the caller reports the one from CreateProcessW.
    SetLastError(error);
    return started;
}

}  // namespace

bool start_in_pseudo_console(pseudo_console_run& run, short columns, short rows, const std::wstring& command_line,
                             std::string& error) {
    HANDLE console_input = INVALID_HANDLE_VALUE;
    HANDLE console_output = INVALID_HANDLE_VALUE;
    // CreatePipe gives the read end first: the console reads what is written to run.keys, and
    // read_output reads what the console writes.
    if (!CreatePipe(&console_input, &run.keys, nullptr, 0) ||
        !CreatePipe(&run.output->pipe, &console_output, nullptr, 0)) {
        error = error_text("CreatePipe");
        return false;
    }
    const HRESULT created = CreatePseudoConsole(COORD{columns, rows}, console_input, console_output, 0, &run.console);
    // The console holds its own copies of its ends.
    close_handle(console_input);
    // With this copy of the write end open, the reader's ReadFile would never see the pipe end.
    close_handle(console_output);
    if (FAILED(created)) {
        error = "CreatePseudoConsole failed, result " + std::to_string(static_cast<unsigned long>(created));
        run.console = nullptr;
        return false;
    }
    // From here on a false return leaves a live console and reader in run, which its destructor
    // ends.
    run.reader = std::thread(read_output, run.output);

    SIZE_T list_size = 0;
    // This call is expected to fail; it only gives the size the list needs.
    InitializeProcThreadAttributeList(nullptr, 1, 0, &list_size);
    std::vector<char> list_memory(list_size);
    auto* attributes = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(list_memory.data());
    // The attribute's value is the console handle itself, not a pointer to it.
    if (!InitializeProcThreadAttributeList(attributes, 1, 0, &list_size) ||
        !UpdateProcThreadAttribute(attributes, 0, PROC_THREAD_ATTRIBUTE_PSEUDOCONSOLE, run.console, sizeof run.console,
                                   nullptr, nullptr)) {
        error = error_text("the pseudo console's attribute");
        return false;
    }
    STARTUPINFOEXW startup{};
    startup.StartupInfo.cb = sizeof startup;
    startup.lpAttributeList = attributes;
    PROCESS_INFORMATION process{};
    // CreateProcessW may write into its command line, so it gets a copy of its own, closed with a
    // null.
    std::vector<wchar_t> writable_line(command_line.begin(), command_line.end());
    writable_line.push_back(L'\0');
    const BOOL started = create_process_without_standard_handles(writable_line, startup, process);
    DeleteProcThreadAttributeList(attributes);
    if (!started) {
        error = error_text("CreateProcessW");
        return false;
    }
    CloseHandle(process.hThread);
    run.process = process.hProcess;
    return true;
}

pseudo_console_run::~pseudo_console_run() {
    if (process != nullptr) {
        if (WaitForSingleObject(process, 0) == WAIT_TIMEOUT) TerminateProcess(process, 1);
        CloseHandle(process);
    }
    close_handle(keys);
    // Closing the console ends its output; a reader that is not told so in
    // time is left to end with the process, holding its own share of it.
    if (console != nullptr) ClosePseudoConsole(console);
    if (!reader.joinable()) return;
    std::unique_lock<std::mutex> lock(output->guard);
    if (output->changed.wait_for(lock, std::chrono::seconds(10), [&] { return output->ended; })) {
        lock.unlock();
        reader.join();
        // Only after the join, since until then the reader may still use this handle.
        close_handle(output->pipe);
    } else {
        reader.detach();
    }
}

void type_bytes(pseudo_console_run& run, std::string_view bytes) {
    DWORD written = 0;
    WriteFile(run.keys, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

std::string output_after(pseudo_console_run& run, std::size_t seen, std::chrono::steady_clock::time_point deadline) {
    std::unique_lock<std::mutex> lock(run.output->guard);
    // The caller gets the output from its first byte, not just the new part: with seen 100, a
    // result of 100 bytes means nothing came before the end or the deadline.
    run.output->changed.wait_until(lock, deadline, [&] { return run.output->bytes.size() > seen || run.output->ended; });
    return run.output->bytes;
}

bool wait_for_program_end(pseudo_console_run& run, std::chrono::milliseconds deadline, DWORD& status) {
    // A failed wait gives false as a timeout does, and status then keeps its old value.
    if (WaitForSingleObject(run.process, static_cast<DWORD>(deadline.count())) != WAIT_OBJECT_0) return false;
    return GetExitCodeProcess(run.process, &status) != FALSE;
}

HRESULT resize_pseudo_console(pseudo_console_run& run, short columns, short rows) {
    return ResizePseudoConsole(run.console, COORD{columns, rows});
}
