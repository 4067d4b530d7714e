// The single-key command loop of the chart program.
#pragma once

// The main menu: one entry per command, its capital letter or digit the key.
extern const char main_menu_text[];

// Takes keys and runs their commands until Q.
void command_loop();
// The key of every command, Q included, in the order of the command table.
const char* command_keys();
