// Which program runs the command lines on Windows: COMSPEC looked up as
// Windows looks up a command name, and what kind of interpreter it names.
// Plain functions over strings; the file system comes in as two tests.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

enum class interpreter_kind {
    missing,       // nothing to start: run_command returns -1
    this_program,  // the program itself, which would start itself again for every clear
    system,        // a file called cmd.exe: "cls" needs no process
    other,         // any other interpreter, which gets "cls" as well
};

struct interpreter_choice {
    interpreter_kind kind = interpreter_kind::missing;
    std::wstring path;  // the file found, for every kind but missing
};

using path_test = std::function<bool(const std::wstring& path)>;

// The files to try, in order, for a command name: a name with a directory
// (or drive) in that place only, else in each directory of search_path (the
// value of PATH, ";"-separated, entries maybe quoted; the current directory
// is not searched). A name with an extension is tried as it is first; every
// name is then tried with each extension of `extensions` (PATHEXT; when
// empty, .COM;.EXE;.BAT;.CMD).
std::vector<std::wstring> command_name_candidates(std::wstring_view name, std::wstring_view search_path,
                                                  std::wstring_view extensions);

// Whether the file at path is the system's command interpreter: its name is
// cmd.exe, in any case.
bool is_system_interpreter(std::wstring_view path);

// The interpreter for COMSPEC, with quotes around the value taken off: the
// first candidate that is_file accepts, and what kind it is. Where COMSPEC
// is unset or names no file (none there, or a directory), cmd.exe along
// PATH.
interpreter_choice choose_interpreter(std::wstring_view comspec, std::wstring_view search_path,
                                      std::wstring_view extensions, const path_test& is_file,
                                      const path_test& is_this_program);
