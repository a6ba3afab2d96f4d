// Names parameterised cases after their name field, so a failure says which
// row, and prints a case as its name where GoogleTest would print its bytes
// ("GetParam() = 64-byte object <78-35 …>"): a test file's namespace takes
// the printer with `using case_printing::PrintTo;`, found then for its cases.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>

struct by_case_name {
    template <typename Case>
    std::string operator()(const testing::TestParamInfo<Case>& case_info) const {
        return case_info.param.name;
    }
};

namespace case_printing {

template <typename Case>
    requires requires(const Case& test) { std::string_view(test.name); }
void PrintTo(const Case& test, std::ostream* out) {
    *out << test.name;
}

}  // namespace case_printing

// The cases the test support itself defines (typed_character) are printed so too.
using case_printing::PrintTo;  // NOLINT(misc-unused-using-decls): GoogleTest finds it by the case type
