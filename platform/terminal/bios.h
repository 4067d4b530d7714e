// The emulated PC BIOS: the BIOS data area with its keyboard ring buffer,
// and the video and keyboard services the pop-up calls.
#pragma once
#include <cstdint>

// Segment 0040, offsets 0000 to 00FF.
extern uint8_t bios_data_area[0x100];

constexpr uint16_t bda_keyboard_head = 0x1A;
constexpr uint16_t bda_keyboard_tail = 0x1C;
constexpr uint16_t bda_keyboard_start = 0x80;
constexpr uint16_t bda_keyboard_end = 0x82;

uint16_t bda_word(uint16_t offset);
void bda_set_word(uint16_t offset, uint16_t value);

// Empties the ring buffer: sixteen slots from 001E to 003D.
void keyboard_buffer_reset();
// A key (character in the low byte, scan code in the high byte) stored at
// the tail, as the keyboard interrupt does; false when the buffer is full.
bool keyboard_buffer_put(uint16_t key);
// The key at the head, removed, as the keyboard service reads it; false when empty.
bool keyboard_buffer_get(uint16_t& key);
int keyboard_buffer_count();

// Text typed in at the head that did not fit (typed_now keys of it went in
// first): it follows them at the head as they are read, before any key that
// was waiting, so that the program reads the whole text in order.
void keyboard_type_rest(const char* rest, int typed_now);
int keyboard_buffer_free();

// The BIOS key code for a byte typed on a terminal: scan code of the US key
// that gives it (Enter 0x1C0D, Esc 0x011B, ...), or 0 in the high byte.
uint16_t bios_key_for_byte(uint8_t byte);

// Video service: mode 3 (80-column colour text) with page 0; the cursor of
// a page comes from the screen model attached to the text display (one
// column past the right edge while the terminal waits to wrap there).
int bios_video_mode(int& active_page);
void bios_cursor_position(int page, int& row, int& col);

// Keyboard service: waits for a key. The host installs the waiting; tests
// install their own keys.
extern uint16_t (*bios_wait_key_hook)();
uint16_t bios_wait_key();
