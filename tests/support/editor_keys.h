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

struct typed_keys {
    std::vector<int> codes;
    // cppcheck-suppress noExplicitConstructor ; tables read better without
    typed_keys(const char* typed) {  // NOLINT(google-explicit-constructor,hicpp-explicit-conversions)
        for (const char* byte = typed; *byte != '\0'; ++byte) codes.push_back(static_cast<signed char>(*byte));
    }
    typed_keys(std::initializer_list<typed_keys> parts) {
        for (const typed_keys& part : parts) codes.insert(codes.end(), part.codes.begin(), part.codes.end());
    }
    static typed_keys extended(int code) { return typed_keys(std::vector<int>{0, code}); }
    static typed_keys bytes(const std::string& typed) { return typed_keys(typed.c_str()); }
    // The same keys count times over.
    static typed_keys repeated(const typed_keys& typed, std::size_t count) {
        std::vector<int> list;
        for (std::size_t i = 0; i < count; ++i) list.insert(list.end(), typed.codes.begin(), typed.codes.end());
        return typed_keys(std::move(list));
    }

private:
    explicit typed_keys(std::vector<int> list) : codes(std::move(list)) {}
};

inline const typed_keys left = typed_keys::extended(75);
inline const typed_keys right = typed_keys::extended(77);
inline const typed_keys home = typed_keys::extended(71);
inline const typed_keys end = typed_keys::extended(79);
inline const typed_keys delete_key = typed_keys::extended(83);
inline const typed_keys up = typed_keys::extended(72);
inline const typed_keys down = typed_keys::extended(80);

}  // namespace editor_keys
