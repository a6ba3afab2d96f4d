#include "console/windows/text_encoding.h"

#include <windows.h>

#include "console/line_breaks.h"

namespace {

constexpr unsigned shift_jis_code_page = 932;

}  // namespace

std::wstring utf8_to_utf16(std::string_view text) {
    if (text.empty()) return {};
    const int size = static_cast<int>(text.size());
    const int wide_size = MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
    if (wide_size <= 0) return {};
    std::wstring wide(static_cast<std::size_t>(wide_size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), wide_size);
    return wide;
}

std::string utf16_to_code_page(std::wstring_view text, unsigned code_page) {
    if (text.empty()) return {};
    const int size = static_cast<int>(text.size());
    // No best fit: a character the code page lacks must not turn into a
    // look-alike (full-width "ｑ" into "q", which a menu acts on). UTF-8 and
    // a few other code pages refuse the flag; they need no best fit anyway.
    DWORD flags = WC_NO_BEST_FIT_CHARS;
    int narrow_size = WideCharToMultiByte(code_page, flags, text.data(), size, nullptr, 0, nullptr, nullptr);
    if (narrow_size <= 0 && GetLastError() == ERROR_INVALID_FLAGS) {
        flags = 0;
        narrow_size = WideCharToMultiByte(code_page, flags, text.data(), size, nullptr, 0, nullptr, nullptr);
    }
    if (narrow_size <= 0) return {};
    std::string narrow(static_cast<std::size_t>(narrow_size), '\0');
    WideCharToMultiByte(code_page, flags, text.data(), size, narrow.data(), narrow_size, nullptr, nullptr);
    return narrow;
}

std::string redirected_output_bytes(std::string_view text) {
    return crlf_line_breaks(utf16_to_code_page(utf8_to_utf16(text), shift_jis_code_page));
}
