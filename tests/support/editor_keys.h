// Keys for the prompt's line editor, as read_key gives them: a typed string
// byte by byte (0x80 and above negative), a key without a character as 0 and
// its PC extended code.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

// A namespace of their own: key names such as delete_key are also the
// keyboard table's, and two inline variables of one name would be one.
namespace editor_keys {

struct keys {
    std::vector<int> codes;
    // cppcheck-suppress noExplicitConstructor ; tables read better without
    keys(const char* typed) {  // NOLINT(google-explicit-constructor,hicpp-explicit-conversions)
        for (const char* byte = typed; *byte != '\0'; ++byte) codes.push_back(static_cast<signed char>(*byte));
    }
    keys(std::initializer_list<keys> parts) {
        for (const keys& part : parts) codes.insert(codes.end(), part.codes.begin(), part.codes.end());
    }
    static keys extended(int code) { return keys(std::vector<int>{0, code}); }
    static keys bytes(const std::string& typed) { return keys(typed.c_str()); }
    // The same keys count times over.
    static keys repeated(const keys& typed, std::size_t count) {
        std::vector<int> list;
        for (std::size_t i = 0; i < count; ++i) list.insert(list.end(), typed.codes.begin(), typed.codes.end());
        return keys(std::move(list));
    }

private:
    explicit keys(std::vector<int> list) : codes(std::move(list)) {}
};

inline const keys left = keys::extended(75);
inline const keys right = keys::extended(77);
inline const keys home = keys::extended(71);
inline const keys end = keys::extended(79);
inline const keys delete_key = keys::extended(83);
inline const keys up = keys::extended(72);
inline const keys down = keys::extended(80);

}  // namespace editor_keys
