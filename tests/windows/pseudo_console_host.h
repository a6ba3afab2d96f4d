// A program run in a pseudo console, as Windows Terminal and every modern
// host run console programs: keys go in as the bytes a terminal sends (ESC [ A
// for Up, CR for Enter, UTF-8 for text), which the console turns into key
// events, and the screen comes back as a VT stream for the terminal model.
#pragma once

#include <windows.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

// The console's VT output as a thread of its own reads it.
struct console_output {
    HANDLE pipe = INVALID_HANDLE_VALUE;
    std::mutex guard;  // the rest
    std::condition_variable changed;
    std::string bytes;
    bool ended = false;
};

struct pseudo_console_run {
    HPCON console = nullptr;
    HANDLE keys = INVALID_HANDLE_VALUE;  // what is written here is typed
    HANDLE process = nullptr;
    std::shared_ptr<console_output> output = std::make_shared<console_output>();
    std::thread reader;

    pseudo_console_run() = default;
    pseudo_console_run(const pseudo_console_run&) = delete;
    pseudo_console_run& operator=(const pseudo_console_run&) = delete;
    ~pseudo_console_run();  // ends a program still running, closes the console
};

// Starts command_line in a new pseudo console of the size, as a host without
// standard handles of its own does (the program gets the console's), its
// output read from then on. False, with the reason in error, when it cannot.
bool start_in_pseudo_console(pseudo_console_run& run, short columns, short rows, const std::wstring& command_line,
                             std::string& error);

// Types the bytes.
void type_bytes(pseudo_console_run& run, std::string_view bytes);

// Waits until the output is longer than seen bytes, or has ended, or the
// deadline has passed; gives the output so far.
std::string output_after(pseudo_console_run& run, std::size_t seen, std::chrono::steady_clock::time_point deadline);

// Waits for the program's end and gives its exit status; false at the deadline.
bool wait_for_program_end(pseudo_console_run& run, std::chrono::milliseconds deadline, DWORD& status);

// ResizePseudoConsole's result: S_OK where the console took the new size.
HRESULT resize_pseudo_console(pseudo_console_run& run, short columns, short rows);
