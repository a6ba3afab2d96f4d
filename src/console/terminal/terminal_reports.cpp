#include "console/terminal/terminal_reports.h"

namespace {

constexpr std::string_view control_string_openers = "]P_^X";

// Numbers separated by ";", as mouse reports carry them.
bool only_numbers(std::string_view parameters) {
    if (parameters.empty()) return false;
    for (char c : parameters) {
        if ((c < '0' || c > '9') && c != ';') return false;
    }
    return true;
}

}  // namespace

bool is_csi_report(std::string_view parameters, char final_byte) {
    if (parameters.empty()) return final_byte == 'I' || final_byte == 'O';
    if (parameters.front() == '<') return final_byte == 'M' || final_byte == 'm';
    if (final_byte == 'M') return only_numbers(parameters);
    return final_byte == '~' && (parameters == "200" || parameters == "201");
}

bool opens_control_string(unsigned char byte) {
    return control_string_openers.find(static_cast<char>(byte)) != std::string_view::npos;
}
