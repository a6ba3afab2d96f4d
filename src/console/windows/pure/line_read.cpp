#include "console/windows/pure/line_read.h"

line_read_outcome console_line_outcome(bool succeeded, unsigned long characters, unsigned long last_error) {
    if (last_error == error_operation_aborted && characters == 0) return line_read_outcome::ctrl_c;
    if (succeeded && characters > 0) return line_read_outcome::line;
    return line_read_outcome::end_of_input;
}
