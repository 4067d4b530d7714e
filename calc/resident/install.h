// What the resident service is given: the hot key and the mark by which a
// resident copy is found.
#pragma once

#include <string>

// Reads CORBISAL_HOTKEY (the second hot key, F12 when unset) and asks the
// terminal how it reports keys: the name of the hot key that works here,
// "Shift-Ctrl-M" where the terminal tells it from Enter, else the second key.
std::string hot_key_name_here();

#include <cstdint>

constexpr uint16_t hot_shift_mask = 0x0006; // Left Shift (0x02) and Ctrl (0x04)
constexpr uint8_t hot_scan_code = 0x32;     // the M key
constexpr int RESIDENT_ID_SIZE = 20;
extern const char resident_id[RESIDENT_ID_SIZE]; // "corbisal", NUL-padded

// The values resident_install returns when installation failed.
constexpr int install_not_a_terminal = 2;
constexpr int install_no_control_socket = 3;
constexpr int install_no_shell = 4;
