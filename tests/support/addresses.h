// Addresses of a chosen length, for the limits of the command line.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The pattern repeated and cut to exactly length characters.
std::string address_of_length(std::size_t length, std::string_view pattern);
