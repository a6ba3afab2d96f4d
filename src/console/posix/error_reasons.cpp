#include "console/posix/error_reasons.h"

#include <locale.h>

#include <cstring>

namespace {

// The user's messages with UTF-8 characters, whatever the locale's own
// encoding: the program's texts are UTF-8 until they go out. Made at the
// first error, not at the start, which loads no locale it can do without.
locale_t messages_locale() {
    const locale_t messages = ::newlocale(LC_MESSAGES_MASK, "", static_cast<locale_t>(nullptr));
    if (messages == static_cast<locale_t>(nullptr)) return messages;
    const locale_t in_utf8 = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", messages);
    if (in_utf8 == static_cast<locale_t>(nullptr)) ::freelocale(messages);
    return in_utf8;
}

}  // namespace

std::string error_reason(int error) {
    static const locale_t messages = messages_locale();
    if (messages == static_cast<locale_t>(nullptr)) return std::strerror(error);
    return ::strerror_l(error, messages);
}
