/*
 * Turns the build's UTF-8 path into a Windows one and prefers a file of the same name in the
 * running program's own folder.
 */
#include "program_paths.h"

#include <windows.h>

std::wstring build_program_path(const char* built_at) {
    const int size = MultiByteToWideChar(CP_UTF8, 0, built_at, -1, nullptr, 0);
    std::wstring path(static_cast<std::size_t>(size > 0 ? size - 1 : 0), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, built_at, -1, path.data(), size);
    for (wchar_t& character : path) {
        if (character == L'/') character = L'\\';
    }
    wchar_t own[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, own, MAX_PATH);
    std::wstring beside(own, length);
    // Without a backslash find_last_of gives npos, and npos + 1 is 0: an empty folder here, the
    // whole name below.
    beside.resize(beside.find_last_of(L'\\') + 1);
    beside += path.substr(path.find_last_of(L'\\') + 1);
    if (length > 0 && length < MAX_PATH && GetFileAttributesW(beside.c_str()) != INVALID_FILE_ATTRIBUTES) return beside;
    if (!path.empty() && path.front() == L'\\') path = L"Z:" + path;
    return path;
}
