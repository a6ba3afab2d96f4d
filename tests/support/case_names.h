// Names parameterised cases after their name field, so a failure says which row.
#pragma once

#include <gtest/gtest.h>

#include <string>

struct by_case_name {
    template <typename Case>
    std::string operator()(const testing::TestParamInfo<Case>& case_info) const {
        return case_info.param.name;
    }
};
