// Which interpreter COMSPEC names, looked up as Windows looks up a command
// name, over a made-up file system; and which of them is the system's own,
// the one whose "cls" the program carries out itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "console/windows/pure/interpreter_choice.h"

namespace {

// Windows file names match without case.
std::wstring lower(std::wstring text) {
    // Only A to Z are folded, which is enough for the ASCII paths used here and does not depend on
    // the locale.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](wchar_t c) { return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c; });
    return text;
}

// Entries must be written in lower case, because is_file lowers the path it is asked about before
// the lookup; an entry with a capital would never match. Directories are not listed, so a
// directory's path counts as no file. Both sh.exe and cmd.exe exist twice, so the order of the
// search path decides which is found.
const std::set<std::wstring> files = {
    L"c:\\windows\\system32\\cmd.exe",
    L"c:\\tools\\netomiru.exe",
    L"c:\\tools\\sh.exe",
    L"c:\\program files\\shell\\sh.exe",
    L"d:\\later\\cmd.exe",
};
// Lower case for the same reason: is_this_program compares it with a lowered path.
const std::wstring this_program = L"c:\\tools\\netomiru.exe";
// Holds an empty element, a quoted directory with a blank and one with a trailing backslash, all
// of which the lookup has to cope with. The order matters too: sh.exe is found under Program Files
// before Tools, and the cmd.exe in the last directory must lose to the one in System32.
const std::wstring search_path = L"C:\\Windows\\System32;;\"C:\\Program Files\\Shell\";C:\\Tools\\;D:\\later";

bool is_file(const std::wstring& path) { return files.count(lower(path)) == 1; }
bool is_this_program(const std::wstring& path) { return lower(path) == this_program; }

// Paths are compared exactly, so the spelling shows where each part came from. With PATHEXT
// ".COM;.EXE", the name "cmd" is tried in System32 as cmd.COM, which is no file, then as cmd.EXE,
// which matches without regard to case. The result keeps the capital EXE from PATHEXT, while the
// fallback cases end in the lower-case cmd.exe.
TEST(InterpreterChoice, ComspecIsLookedUpAsACommandNameAndNeverThisProgram) {
    struct choice_case {
        const char* name;
        std::wstring comspec;
        std::wstring extensions;  // PATHEXT
        interpreter_kind kind;
        std::wstring path;
    };
    const choice_case cases[] = {
        {"full path", L"C:\\Windows\\System32\\cmd.exe", L"", interpreter_kind::system, L"C:\\Windows\\System32\\cmd.exe"},
        {"unset: cmd.exe along PATH, the first found", L"", L"", interpreter_kind::system,
         L"C:\\Windows\\System32\\cmd.exe"},
        {"bare name", L"cmd", L".COM;.EXE", interpreter_kind::system, L"C:\\Windows\\System32\\cmd.EXE"},
        {"bare name with extension", L"sh.exe", L"", interpreter_kind::other, L"C:\\Program Files\\Shell\\sh.exe"},
        {"no extension: PATHEXT unset gives the usual ones", L"C:\\Tools\\sh", L"", interpreter_kind::other,
         L"C:\\Tools\\sh.EXE"},
        {"no extension, lower-case PATHEXT", L"C:\\Tools\\sh", L".exe", interpreter_kind::other, L"C:\\Tools\\sh.exe"},
        {"quoted, with blanks", L"\"C:\\Program Files\\Shell\\sh.exe\"", L"", interpreter_kind::other,
         L"C:\\Program Files\\Shell\\sh.exe"},
        {"with blanks, unquoted", L"C:\\Program Files\\Shell\\sh.exe", L"", interpreter_kind::other,
         L"C:\\Program Files\\Shell\\sh.exe"},
        {"self by full path", L"C:\\Tools\\netomiru.exe", L"", interpreter_kind::this_program,
         L"C:\\Tools\\netomiru.exe"},
        {"self by bare name", L"netomiru", L"", interpreter_kind::this_program, L"C:\\Tools\\netomiru.EXE"},
        {"self quoted, without extension", L"\"C:\\TOOLS\\NETOMIRU\"", L"", interpreter_kind::this_program,
         L"C:\\TOOLS\\NETOMIRU.EXE"},
        // A COMSPEC that names no file gives way to cmd.exe along PATH.
        {"missing file", L"C:\\nowhere\\sh.exe", L"", interpreter_kind::system, L"C:\\Windows\\System32\\cmd.exe"},
        {"bare name nowhere along PATH", L"pwsh", L"", interpreter_kind::system, L"C:\\Windows\\System32\\cmd.exe"},
        {"a name with a directory is looked for in that place only", L"C:\\Tools\\cmd.exe", L"",
         interpreter_kind::system, L"C:\\Windows\\System32\\cmd.exe"},
        {"a directory", L"C:\\Program Files\\Shell", L"", interpreter_kind::system,
         L"C:\\Windows\\System32\\cmd.exe"},
        {"only quotes: as unset", L"\"\"", L"", interpreter_kind::system, L"C:\\Windows\\System32\\cmd.exe"},
    };
    for (const choice_case& test : cases) {
        SCOPED_TRACE(test.name);
        // The two predicates stand in for the real file system and the running program, so the
        // result does not depend on the machine the test runs on.
        const interpreter_choice choice = choose_interpreter(test.comspec, search_path, test.extensions, is_file,
                                                             is_this_program);
        EXPECT_EQ(choice.kind, test.kind);
        EXPECT_EQ(choice.path, test.path);
    }
}

// With an empty search path there is no directory to try a bare name in, and the fallback to
// cmd.exe has nowhere to look either. A full path that names no file therefore ends as missing
// here, while in the test above the same COMSPEC gave the system's cmd.exe.
TEST(InterpreterChoice, WithoutPathOnlyANameWithADirectoryIsFound) {
    EXPECT_EQ(choose_interpreter(L"", L"", L"", is_file, is_this_program).kind, interpreter_kind::missing);
    EXPECT_EQ(choose_interpreter(L"cmd.exe", L"", L"", is_file, is_this_program).kind, interpreter_kind::missing);
    EXPECT_EQ(choose_interpreter(L"C:\\nowhere\\sh.exe", L"", L"", is_file, is_this_program).kind,
              interpreter_kind::missing);
    // This name carries its own directory, so it is found without the search path.
    EXPECT_EQ(choose_interpreter(L"C:\\Windows\\System32\\cmd.exe", L"", L"", is_file, is_this_program).kind,
              interpreter_kind::system);
}

// The decision rests on the last path component alone, which may follow a backslash, a slash or a
// drive colon. It has to equal the whole name: mycmd.exe, cmd without its extension and a
// directory called cmd.exe do not count. No file lookup is passed in, so paths outside the made-up
// file system are accepted as well.
TEST(InterpreterChoice, TheSystemInterpreterIsAFileCalledCmdExeInAnyCase) {
    struct name_case {
        std::wstring path;
        bool system;
    };
    const name_case cases[] = {
        {L"C:\\Windows\\System32\\cmd.exe", true},
        {L"C:\\WINDOWS\\SYSTEM32\\CMD.EXE", true},
        {L"c:\\windows\\system32\\Cmd.Exe", true},
        {L"C:/Windows/System32/cmd.exe", true},
        {L"D:\\private\\stand-in\\cmd.exe", true},
        {L"cmd.exe", true},
        {L"C:cmd.exe", true},
        {L"C:\\Windows\\System32\\cmd", false},
        {L"C:\\Windows\\System32\\cmd.exe.bak", false},
        {L"C:\\Windows\\System32\\cmd.com", false},
        {L"C:\\tools\\mycmd.exe", false},
        {L"C:\\cmd.exe\\sh.exe", false},
        {L"C:\\Program Files\\PowerShell\\7\\pwsh.exe", false},
        {L"C:\\tools\\netomiru.exe", false},
        {L"", false},
    };
    for (const name_case& test : cases) {
        // The narrow copy serves the failure message only; it keeps the text readable because
        // these paths are all ASCII.
        EXPECT_EQ(is_system_interpreter(test.path), test.system) << std::string(test.path.begin(), test.path.end());
    }
}

// The position in the list is the priority, so the whole order is compared and not just the
// contents.
TEST(InterpreterChoice, CandidatesInWindowsSearchOrder) {
    // All extensions are tried in one directory before the next directory is looked at: 2
    // directories times 2 extensions give 4 candidates. The backslash that ends the second
    // directory is not doubled.
    EXPECT_EQ(command_name_candidates(L"sh", L"C:\\a;C:\\b\\", L".COM;.EXE"),
              (std::vector<std::wstring>{L"C:\\a\\sh.COM", L"C:\\a\\sh.EXE", L"C:\\b\\sh.COM", L"C:\\b\\sh.EXE"}));
    // A name with an extension, as it is first; a dot in a directory is no extension.
    EXPECT_EQ(command_name_candidates(L"sh.exe", L"C:\\a", L".EXE"),
              (std::vector<std::wstring>{L"C:\\a\\sh.exe", L"C:\\a\\sh.exe.EXE"}));
    // A name with a directory leaves the search path out, so nothing under C:\a appears. As the
    // dot belongs to my.tools, sh counts as having no extension and is listed only with .EXE
    // added.
    EXPECT_EQ(command_name_candidates(L"C:\\my.tools\\sh", L"C:\\a", L".EXE"),
              (std::vector<std::wstring>{L"C:\\my.tools\\sh.EXE"}));
    // An empty name yields no candidates at all, rather than a bare extension joined to each
    // directory.
    EXPECT_EQ(command_name_candidates(L"", L"C:\\a", L".EXE"), std::vector<std::wstring>{});
}

}  // namespace
