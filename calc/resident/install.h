// What the resident service is given: the hot key and the mark by which a
// resident copy is found.
#pragma once

#include <string>

// How texts name the hot keys when nothing is known of the terminal.
constexpr const char* hot_keys_everywhere = "F12 (or Shift-Ctrl-M where the terminal tells it from Enter)";

// The hot keys of this terminal, as the help and the examples name them.
struct HotKeysHere {
    // "F12 (or Shift-Ctrl-M)" where the terminal tells Shift-Ctrl-M from
    // Enter, else "F12"; the key CORBISAL_HOTKEY names stands in place of
    // F12 where it can arrive. Off a terminal, hot_keys_everywhere.
    std::string phrase;
    // Paragraphs for the end of the help (code page 437): why the key
    // CORBISAL_HOTKEY names is not used, and how to shorten the wait of
    // tmux or screen after Esc; empty for none.
    std::string notes;
};

// Reads CORBISAL_HOTKEY, finds the terminal (asking it how it reports keys
// where that can tell) and chooses the second hot key: the named one where
// it can arrive, else F12.
HotKeysHere hot_keys_here();

#include <cstdint>

constexpr uint16_t hot_shift_mask = 0x0006; // Left Shift (0x02) and Ctrl (0x04)
constexpr uint8_t hot_scan_code = 0x32;     // the M key
constexpr int RESIDENT_ID_SIZE = 20;
extern const char resident_id[RESIDENT_ID_SIZE]; // "corbisal", NUL-padded

// The values resident_install returns when installation failed.
constexpr int install_not_a_terminal = 2;
constexpr int install_no_control_socket = 3;
constexpr int install_no_shell = 4;
