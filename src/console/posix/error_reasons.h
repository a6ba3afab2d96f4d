// Why a system call failed, in words for the user.
#pragma once

#include <string>

// The C library's text for an errno value, in the language of the user's
// locale (LC_MESSAGES) where the C library has it, as UTF-8; else as
// strerror gives it.
std::string error_reason(int error);
