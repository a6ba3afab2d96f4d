// A manual page's source as running text, for the tests that read the pages.
#pragma once

#include <string>

// The page's words as a reader sees them: escapes resolved, fonts dropped,
// every run of blanks one blank.
std::string page_text(const std::string& source);

// The lines of a page's source from its section's ".SH HEADING" line to the next section.
std::string page_section(const std::string& source, const std::string& heading);
