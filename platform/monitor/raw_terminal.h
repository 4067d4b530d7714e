// The terminal on standard input as a keyboard: raw, one key at a time, put
// back as it was on every way out (raw_terminal_stop, exit, and the signals
// that end or stop the process). Shared by the offscreen and terminal monitors.
#pragma once

#include <string>

// Makes standard input raw and guards every way out; false when it is no terminal.
bool raw_terminal_start();
// The terminal as it was before raw_terminal_start. Safe to call more than once.
void raw_terminal_stop();
bool raw_terminal_active();

// Bytes written to standard output each time the terminal is put back, before
// its settings (leave) and each time it is made raw again after a stop (enter).
// Written from signal handlers too, so they are copied here once.
void raw_terminal_set_output(const std::string& enter, const std::string& leave);

// The next key (Enter 13, Escape 27, Backspace 8, 0 for keys without a
// character), or KEY_NONE at the end of input. on_resize, when given, runs
// each time the terminal's size changes while waiting.
int raw_terminal_key(void (*on_resize)() = nullptr);

// True when a key is already waiting to be read (typed ahead).
bool raw_terminal_pending();

// Writes questions and reads the bytes that come back until whole(bytes)
// or timeout_ms pass; meanwhile no byte read signals (a 0x1C in an answer
// must not quit). Needs the terminal raw.
std::string raw_terminal_ask(const char* questions, int timeout_ms, bool (*whole)(const std::string& bytes));
// Bytes read while looking for answers that were keys: read first by raw_terminal_key.
void raw_terminal_keep(const std::string& typed);
