// What a terminal sends that is no key: mouse and focus reports, the marks
// around a bracketed paste, and control strings (OSC, DCS, APC, PM, SOS),
// sent unasked when another program left a mode on or asked just before.
// The key decoder reads each whole and gives nothing for it.
#pragma once

#include <string_view>

// An X10 mouse report is "ESC [ M" and then this many raw bytes (button,
// column and row, each 32 and more).
inline constexpr int x10_mouse_report_bytes = 3;

// True when "ESC [ parameters final" is a report: an SGR mouse report
// ("< b ; x ; y" and "M" or "m"), an urxvt one ("b ; x ; y M"), focus in or
// out ("I", "O"), or the start or end of a bracketed paste ("200 ~", "201 ~").
bool is_csi_report(std::string_view parameters, char final_byte);

// True when the byte after an ESC opens a control string, which runs to BEL
// or ST ("ESC \"): "]" OSC, "P" DCS, "_" APC, "^" PM, "X" SOS.
bool opens_control_string(unsigned char byte);
