// The Windows console layer on redirected handles: output bytes, standard
// input a line at a time, commands through the interpreter, and the program
// started without a console.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "console/token_reader.h"
#include "console/windows/standard_input.h"
#include "console/windows/text_encoding.h"
#include "program_paths.h"

namespace {

// A temporary file that stands in for a standard handle while the test runs.
struct redirected_handle {
    DWORD which;
    HANDLE saved;
    HANDLE file = INVALID_HANDLE_VALUE;
    std::wstring path;

    redirected_handle(DWORD standard_handle, const std::string& content) : which(standard_handle), saved(GetStdHandle(standard_handle)) {
        wchar_t directory[MAX_PATH];
        wchar_t name[MAX_PATH];
        GetTempPathW(MAX_PATH, directory);
        GetTempFileNameW(directory, L"nmr", 0, name);
        path = name;
        file = CreateFileW(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           CREATE_ALWAYS, FILE_ATTRIBUTE_TEMPORARY, nullptr);
        DWORD written = 0;
        WriteFile(file, content.data(), static_cast<DWORD>(content.size()), &written, nullptr);
        SetFilePointer(file, 0, nullptr, FILE_BEGIN);
        // Inheritable, so the commands run share it as the program does.
        SetHandleInformation(file, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
        SetStdHandle(which, file);
    }
    ~redirected_handle() {
        SetStdHandle(which, saved);
        CloseHandle(file);
        DeleteFileW(path.c_str());
    }
    redirected_handle(const redirected_handle&) = delete;
    redirected_handle& operator=(const redirected_handle&) = delete;

    long position() const { return static_cast<long>(SetFilePointer(file, 0, nullptr, FILE_CURRENT)); }

    std::string content() const {
        HANDLE reader = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, 0, nullptr);
        std::string bytes;
        char buffer[4096];
        DWORD got = 0;
        while (ReadFile(reader, buffer, sizeof buffer, &got, nullptr) && got > 0) bytes.append(buffer, got);
        CloseHandle(reader);
        return bytes;
    }
};

// Sets an environment variable for one test, and puts the old value back.
struct environment_setting {
    std::wstring name;
    std::wstring saved;
    bool was_set;

    environment_setting(const wchar_t* variable, const wchar_t* value) : name(variable) {
        wchar_t buffer[32767];
        const DWORD length = GetEnvironmentVariableW(variable, buffer, 32767);
        was_set = length > 0;
        if (was_set) saved.assign(buffer, length);
        SetEnvironmentVariableW(variable, value);
    }
    ~environment_setting() { SetEnvironmentVariableW(name.c_str(), was_set ? saved.c_str() : nullptr); }
    environment_setting(const environment_setting&) = delete;
    environment_setting& operator=(const environment_setting&) = delete;
};

// "「ping」を実行しました。" in Shift_JIS.
const std::string report_in_shift_jis =
    "\x81\x75" "ping" "\x81\x76\x82\xf0\x8e\xc0\x8d\x73\x82\xb5\x82\xdc\x82\xb5\x82\xbd\x81\x42";

TEST(WindowsOutput, RedirectedTextIsShiftJisWithCrLf) {
    EXPECT_EQ(redirected_output_bytes("「ping」を実行しました。\n"), report_in_shift_jis + "\r\n");
    EXPECT_EQ(redirected_output_bytes("a\n\nb"), "a\r\n\r\nb");
    EXPECT_EQ(redirected_output_bytes(""), "");
    // The full-width space and a rule of hyphens, as the screens print them.
    EXPECT_EQ(redirected_output_bytes("\u3000---\n"), "\x81\x40---\r\n");
}

TEST(WindowsOutput, WritesReachARedirectedStandardOutputConverted) {
    redirected_handle output(STD_OUTPUT_HANDLE, "");
    write_text("( ) ");
    write_line("PING");
    write_format("「%s」を実行しました。\n", "ping");
    EXPECT_EQ(output.content(), "( ) PING\r\n" + report_in_shift_jis + "\r\n");
}

// Runs command_line with COMSPEC naming a copy of the echoing stand-in, as
// file_name in a new temporary directory, and checks the line it was given:
// its path quoted (the directory's name has a blank), "/c" and the line.
void expect_line_through_copy(const wchar_t* directory_name, const wchar_t* file_name, const char* command_line) {
    wchar_t temporary[MAX_PATH];
    GetTempPathW(MAX_PATH, temporary);
    const std::wstring directory = std::wstring(temporary) + directory_name;
    const std::wstring copy = directory + L"\\" + file_name;
    CreateDirectoryW(directory.c_str(), nullptr);
    ASSERT_TRUE(CopyFileW(build_program_path(NETOMIRU_COMMAND_LINE_ECHO).c_str(), copy.c_str(), FALSE));
    {
        environment_setting comspec(L"COMSPEC", copy.c_str());
        redirected_handle output(STD_OUTPUT_HANDLE, "");
        EXPECT_EQ(run_command(command_line), 7);
        EXPECT_EQ(utf8_to_utf16(output.content()), L"\"" + copy + L"\" /c " + utf8_to_utf16(command_line));
    }
    DeleteFileW(copy.c_str());
    RemoveDirectoryW(directory.c_str());
}

TEST(WindowsCommands, TheInterpreterGetsItsPathSlashCAndTheLineUnquoted) {
    const std::wstring echo = build_program_path(NETOMIRU_COMMAND_LINE_ECHO);
    {
        environment_setting comspec(L"COMSPEC", echo.c_str());
        redirected_handle output(STD_OUTPUT_HANDLE, "");
        EXPECT_EQ(run_command("ping -n 4 127.0.0.1"), 7);
        EXPECT_EQ(utf8_to_utf16(output.content()), echo + L" /c ping -n 4 127.0.0.1");
    }
    // An interpreter whose path has a blank is quoted, so it reads its own name whole.
    expect_line_through_copy(L"netomiru interpreter", L"echo.exe", "ipconfig/all");
}

TEST(WindowsCommands, RunsThroughComspecAndReturnsItsExitStatus) {
    EXPECT_EQ(run_command("exit 3"), 3);
    EXPECT_EQ(run_command("exit 0"), 0);
    {
        // Unset, cmd.exe is looked for along PATH.
        environment_setting no_comspec(L"COMSPEC", nullptr);
        EXPECT_EQ(run_command("exit 5"), 5);
    }
    // A COMSPEC that names no file, or a directory, gives way to cmd.exe along PATH.
    wchar_t temporary[MAX_PATH];
    GetTempPathW(MAX_PATH, temporary);
    for (const wchar_t* comspec : {L"C:\\netomiru-no-such-directory\\cmd.exe", static_cast<const wchar_t*>(temporary)}) {
        environment_setting not_a_program(L"COMSPEC", comspec);
        EXPECT_EQ(run_command("exit 4"), 4) << utf16_to_code_page(comspec, CP_UTF8);
    }
    for (const wchar_t* comspec : {L"C:\\netomiru-no-such-directory\\cmd.exe", static_cast<const wchar_t*>(nullptr)}) {
        environment_setting missing(L"COMSPEC", comspec);
        environment_setting no_path(L"PATH", L"C:\\netomiru-no-such-directory");
        EXPECT_EQ(run_command("exit 0"), -1);
    }
}

// COMSPEC as Windows finds a command name; never the program itself, which
// would start itself again for every clear.
TEST(WindowsCommands, ComspecIsFoundLikeACommandNameAndIsNeverThisProgram) {
    const std::wstring echo = build_program_path(NETOMIRU_COMMAND_LINE_ECHO);
    const std::wstring directory = echo.substr(0, echo.rfind(L'\\'));
    const std::wstring without_extension = echo.substr(0, echo.rfind(L'.'));
    const std::wstring bare_name = without_extension.substr(directory.size() + 1);
    for (const std::wstring& comspec : {without_extension, bare_name, L"\"" + bare_name + L"\""}) {
        environment_setting setting(L"COMSPEC", comspec.c_str());
        environment_setting path(L"PATH", directory.c_str());
        redirected_handle output(STD_OUTPUT_HANDLE, "");
        EXPECT_EQ(run_command("exit 0"), 7) << utf16_to_code_page(comspec, CP_UTF8);
        EXPECT_EQ(CompareStringOrdinal(utf8_to_utf16(output.content()).c_str(), -1,
                                       (without_extension + L".exe /c exit 0").c_str(), -1, TRUE),
                  CSTR_EQUAL)
            << output.content();
    }
    wchar_t self[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, self, MAX_PATH);
    ASSERT_GT(length, 0u);
    const std::wstring self_path(self, length);
    const std::wstring self_directory = self_path.substr(0, self_path.rfind(L'\\'));
    const std::wstring self_name = self_path.substr(self_directory.size() + 1);
    for (const std::wstring& comspec : {self_path, self_name.substr(0, self_name.rfind(L'.'))}) {
        environment_setting setting(L"COMSPEC", comspec.c_str());
        environment_setting path(L"PATH", self_directory.c_str());
        EXPECT_EQ(run_command("exit 0"), -1) << utf16_to_code_page(comspec, CP_UTF8);
        EXPECT_EQ(run_command("cls"), -1) << utf16_to_code_page(comspec, CP_UTF8);
    }
}

// The program clears a console itself only; to a file, cmd.exe's own cls runs.
TEST(WindowsCommands, ClsToARedirectedOutputStillReachesAnInterpreterNamedCmdExe) {
    expect_line_through_copy(L"netomiru stand-in", L"CMD.EXE", "cls");
}

TEST(WindowsCommands, TheCommandWritesToTheProgramsStandardOutput) {
    redirected_handle output(STD_OUTPUT_HANDLE, "");
    write_line("before");
    EXPECT_EQ(run_command("echo shared"), 0);
    write_line("after");
    EXPECT_EQ(output.content(), "before\r\nshared\r\nafter\r\n");
}

// Of a line of any length the first word is the address, kept up to 128
// bytes, and the rest is thrown away through its line break: no byte of it
// is ever a later address. Whole lines only, before the test below reaches
// the end of standard input.
TEST(WindowsInput, TakesTheFirstWordOfALongLineAndThrowsTheRestAwayThroughItsLineBreak) {
    const std::string address_line = "127.0.0.1 " + std::string(5000, '#') + " xxxxxxxxxx.example.com\r\n";
    const std::string long_word_line = std::string(100000, 'a') + "\r\n";
    redirected_handle input(STD_INPUT_HANDLE, address_line + long_word_line + "next\r\n");
    const struct {
        std::string address;
        std::size_t read_through;
    } prompts[] = {
        {"127.0.0.1", address_line.size()},
        {std::string(longest_kept_word, 'a'), address_line.size() + long_word_line.size()},
    };
    std::string address;
    for (const auto& prompt : prompts) {
        ASSERT_TRUE(read_token(address));
        EXPECT_EQ(address, prompt.address);
        EXPECT_EQ(input.position(), static_cast<long>(prompt.read_through)) << "read through the line break, no further";
        drop_typed_line();
    }
    ASSERT_TRUE(read_token(address));
    EXPECT_EQ(address, "next");
    drop_typed_line();
}

// One test, as the end of standard input is final for the whole process.
TEST(WindowsInput, ReadsALineAtATimeAndDropsItsRestBeforeACommand) {
    const std::string first_line = "  first second\r\n";
    redirected_handle input(STD_INPUT_HANDLE, first_line + "\r\n third\n");
    std::string address;
    ASSERT_TRUE(read_token(address));
    EXPECT_EQ(address, "first");
    // Nothing past the line is taken from the file: it stays for the commands.
    EXPECT_EQ(input.position(), static_cast<long>(first_line.size()));
    run_command("exit 0");
    ASSERT_TRUE(read_token(address));
    EXPECT_EQ(address, "third");
    EXPECT_FALSE(read_token(address));
    EXPECT_EQ(address, "third");
    EXPECT_FALSE(read_token(address));
}


TEST(WindowsProgram, WithoutAConsoleItSaysSoOnStandardErrorAndEndsWithStatusOne) {
    redirected_handle error_output(STD_ERROR_HANDLE, "");
    redirected_handle output(STD_OUTPUT_HANDLE, "");
    redirected_handle input(STD_INPUT_HANDLE, "q\n");
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = input.file;
    startup.hStdOutput = output.file;
    startup.hStdError = error_output.file;
    PROCESS_INFORMATION process{};
    std::wstring path = build_program_path(NETOMIRU_PROGRAM);
    std::vector<wchar_t> line(path.begin(), path.end());
    line.push_back(L'\0');
    ASSERT_TRUE(CreateProcessW(path.c_str(), line.data(), nullptr, nullptr, TRUE, DETACHED_PROCESS, nullptr, nullptr,
                               &startup, &process));
    CloseHandle(process.hThread);
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 0;
    GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hProcess);
    EXPECT_EQ(status, 1u);
    EXPECT_EQ(output.content(), "");
    const std::string message = error_output.content();
    EXPECT_NE(message.find("CONIN$"), std::string::npos) << message;
    ASSERT_GE(message.size(), 2u);
    EXPECT_EQ(message.substr(message.size() - 2), "\r\n");
    EXPECT_EQ(message.find('\n'), message.size() - 1) << "one line";
}

}  // namespace
