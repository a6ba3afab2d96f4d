/*
 * Overshoots by whole patterns and then cuts; the pattern must not be empty.
 */
#include "support/addresses.h"

std::string address_of_length(std::size_t length, std::string_view pattern) {
    std::string address;
    while (address.size() < length) address += pattern;
    address.resize(length);
    return address;
}
