// A terminal made raw for a program that reads it itself, and put back on
// every way out: when the program ends it (raw_mode_end or the end of a
// RawScope, also when an exception passes), at exit, on a fatal signal,
// and on the signals that end a process where nothing else handles them.
#pragma once
#include <cstddef>
#include <string_view>
#include <termios.h>

enum class RawUse : unsigned char {
    // The program reads every byte itself (a terminal's answers, single
    // keys): no line editing, no echo, no signals from bytes (a 0x1C in an
    // answer must not send SIGQUIT), no flow control.
    answers,
    // The same, but Ctrl+C and the other interrupt characters still signal
    // (a program that takes Ctrl+C as its break).
    keys_with_break,
    // Every byte passed on unchanged both ways (a terminal relayed to another).
    relay,
};

// The settings for use made from a terminal's own; one byte at a time.
termios raw_settings(const termios& cooked, RawUse use);

// Makes fd raw for use, with tcsetattr's when (TCSANOW, TCSADRAIN or
// TCSAFLUSH); put back later with end_when. A handle, or -1 when fd is no
// terminal (or too many are raw at once).
int raw_mode_begin(int fd, RawUse use, int when = TCSADRAIN, int end_when = TCSADRAIN);
// Raw again for another use (or after raw_mode_pause), the settings saved at the begin kept.
bool raw_mode_change(int handle, RawUse use, int when = TCSADRAIN);
// The settings fd had before raw_mode_begin.
const termios& raw_mode_saved(int handle);
// Bytes written to out_fd each time the terminal is put back, before its
// settings (at most 8 KiB; copied, since signal handlers write them).
void raw_mode_set_leave(int handle, int out_fd, std::string_view bytes);
// The terminal put back for a while (leave bytes, settings), still guarded:
// raw_mode_change makes it raw again. Safe in a signal handler.
void raw_mode_pause(int handle);
// The terminal put back for good; the handle is free again. Safe in a signal handler.
void raw_mode_end(int handle);
// Every terminal still raw put back, the newest first. Safe in a signal
// handler: a program with handlers of its own calls it from them.
void raw_mode_end_all();

// Writes all of bytes to fd, again after an interrupted write; stops at the
// first failure. Safe in a signal handler.
void write_whole(int fd, const char* bytes, size_t length);

// Raw from here to the end of the scope, however it is left.
class RawScope {
public:
    RawScope(int fd, RawUse use, int when = TCSANOW, int end_when = TCSANOW)
        : handle_(raw_mode_begin(fd, use, when, end_when)) {}
    ~RawScope() { raw_mode_end(handle_); }
    RawScope(const RawScope&) = delete;
    RawScope& operator=(const RawScope&) = delete;
    bool active() const { return handle_ >= 0; }
    int handle() const { return handle_; }

private:
    int handle_;
};
