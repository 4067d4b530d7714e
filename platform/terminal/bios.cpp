// The emulated BIOS data area, keyboard ring buffer and BIOS services.
#include "platform/terminal/bios.h"

#include "platform/terminal/text_display.h"

#include <string>

// Keeps the keyboard ring buffer as little-endian words inside one byte array, with its head, tail
// and bounds at fixed offsets of that array. Keys go in at the tail and come out at the head,
// while typed text that did not fit waits outside the array and is pushed in front of the head as
// reads make room. keyboard_buffer_reset has to run first, since a zeroed array gives the ring a
// size of zero to divide by. The other functions turn bytes into key codes, report the cursor and
// wait for a key.
uint8_t bios_data_area[0x100];
uint16_t (*bios_wait_key_hook)() = nullptr;

namespace {

// Scan codes of the US keyboard for the printable characters and the
// control keys a terminal sends as one byte.
struct ScanEntry {
    const char* chars; // unshifted and shifted characters on the key
    uint8_t scan;
};

constexpr ScanEntry scan_table[] = {
    {"1!", 0x02}, {"2@", 0x03}, {"3#", 0x04}, {"4$", 0x05}, {"5%", 0x06}, {"6^", 0x07},
    {"7&", 0x08}, {"8*", 0x09}, {"9(", 0x0A}, {"0)", 0x0B}, {"-_", 0x0C}, {"=+", 0x0D},
    {"qQ", 0x10}, {"wW", 0x11}, {"eE", 0x12}, {"rR", 0x13}, {"tT", 0x14}, {"yY", 0x15},
    {"uU", 0x16}, {"iI", 0x17}, {"oO", 0x18}, {"pP", 0x19}, {"[{", 0x1A}, {"]}", 0x1B},
    {"aA", 0x1E}, {"sS", 0x1F}, {"dD", 0x20}, {"fF", 0x21}, {"gG", 0x22}, {"hH", 0x23},
    {"jJ", 0x24}, {"kK", 0x25}, {"lL", 0x26}, {";:", 0x27}, {"'\"", 0x28}, {"`~", 0x29},
    {"\\|", 0x2B}, {"zZ", 0x2C}, {"xX", 0x2D}, {"cC", 0x2E}, {"vV", 0x2F}, {"bB", 0x30},
    {"nN", 0x31}, {"mM", 0x32}, {",<", 0x33}, {".>", 0x34}, {"/?", 0x35}, {"  ", 0x39},
};

std::string typed_rest;  // typed text still to go in at the head
int typed_at_head = 0;   // keys of typed text at the head, before it

// As many keys of the rest as fit, stored at the head in text order.
int type_at_head()
{
    int fit = keyboard_buffer_free();
    int n = static_cast<int>(typed_rest.size()) < fit ? static_cast<int>(typed_rest.size()) : fit;
    uint16_t head = bda_word(bda_keyboard_head);
    // The head moves down, so the last character is stored first and the first one ends up at the
    // head. With the head at 0x1E, "ab" puts b at 0x3C and a at 0x3A.
    for (int i = n - 1; i >= 0; --i) {
        head -= 2;
        if (head < bda_word(bda_keyboard_start))
            head = bda_word(bda_keyboard_end) - 2;
        bda_set_word(head, static_cast<uint16_t>(static_cast<uint8_t>(typed_rest[i])));
    }
    bda_set_word(bda_keyboard_head, head);
    typed_rest.erase(0, static_cast<size_t>(n));
    return n;
}

} // namespace

void keyboard_type_rest(const char* rest, int typed_now)
{
    typed_rest = rest;
    typed_at_head = typed_now;
}

uint16_t bda_word(uint16_t offset)
{
    // Reads two bytes, so the offset may be at most 0xFE.
    return static_cast<uint16_t>(bios_data_area[offset] | bios_data_area[offset + 1] << 8);
}

void bda_set_word(uint16_t offset, uint16_t value)
{
    bios_data_area[offset] = static_cast<uint8_t>(value);
    bios_data_area[offset + 1] = static_cast<uint8_t>(value >> 8);
}

void keyboard_buffer_reset()
{
    typed_rest.clear();
    typed_at_head = 0;
    bda_set_word(bda_keyboard_start, 0x1E);
    bda_set_word(bda_keyboard_end, 0x3E);
    bda_set_word(bda_keyboard_head, 0x1E);
    bda_set_word(bda_keyboard_tail, 0x1E);
}

bool keyboard_buffer_put(uint16_t key)
{
    uint16_t tail = bda_word(bda_keyboard_tail);
    uint16_t next = tail + 2;
    if (next >= bda_word(bda_keyboard_end))
        next = bda_word(bda_keyboard_start);
    // One slot stays empty, because a tail equal to the head means an empty buffer; sixteen slots
    // hold fifteen keys.
    if (next == bda_word(bda_keyboard_head))
        return false;
    bda_set_word(tail, key);
    bda_set_word(bda_keyboard_tail, next);
    return true;
}

bool keyboard_buffer_get(uint16_t& key)
{
    // The next part goes in only after the typed keys already at the head have been read; any
    // sooner it would land in front of them.
    if (typed_at_head == 0 && !typed_rest.empty()) {
        typed_at_head = type_at_head();
        if (typed_at_head == 0) {
            // A full buffer: the typed text still comes first.
            key = static_cast<uint8_t>(typed_rest[0]);
            typed_rest.erase(0, 1);
            return true;
        }
    }
    if (typed_at_head > 0)
        --typed_at_head;
    uint16_t head = bda_word(bda_keyboard_head);
    if (head == bda_word(bda_keyboard_tail))
        return false;
    key = bda_word(head);
    head += 2;
    if (head >= bda_word(bda_keyboard_end))
        head = bda_word(bda_keyboard_start);
    bda_set_word(bda_keyboard_head, head);
    return true;
}

int keyboard_buffer_count()
{
    int size = bda_word(bda_keyboard_end) - bda_word(bda_keyboard_start);
    int used = bda_word(bda_keyboard_tail) - bda_word(bda_keyboard_head);
    // Adding size keeps the remainder from going negative once the tail has wrapped: head 0x3C and
    // tail 0x20 give (-28 + 32) % 32 = 4 bytes, two keys.
    return ((used + size) % size) / 2;
}

int keyboard_buffer_free()
{
    int size = bda_word(bda_keyboard_end) - bda_word(bda_keyboard_start);
    return size / 2 - 1 - keyboard_buffer_count();
}

uint16_t bios_key_for_byte(uint8_t byte)
{
    uint8_t scan = 0;
    switch (byte) {
    case 0x1B: scan = 0x01; break;
    case 0x08: case 0x7F: scan = 0x0E; break;
    case 0x09: scan = 0x0F; break;
    case 0x0D: case 0x0A: scan = 0x1C; break;
    default:
        // A control code takes the scan code of its letter: 0x01 finds 'a' and gives 0x1E01.
        // Backspace, Tab, line feed and Enter also lie in this range but were taken by the cases
        // above.
        if (byte >= 1 && byte <= 26) { // Ctrl+letter
            for (const ScanEntry& e : scan_table)
                if (e.chars[0] == static_cast<char>('a' + byte - 1))
                    scan = e.scan;
            break;
        }
        for (const ScanEntry& e : scan_table)
            if (e.chars[0] == static_cast<char>(byte) || e.chars[1] == static_cast<char>(byte))
                scan = e.scan;
    }
    return static_cast<uint16_t>(scan << 8 | byte);
}

int bios_video_mode(int& active_page)
{
    active_page = 0;
    return 3;
}

void bios_cursor_position(int, int& row, int& col)
{
    // Without an attached model the cursor is reported at the top left.
    row = col = 0;
    if (text_screen.model) {
        VTermPos pos = model_cursor(*text_screen.model);
        row = pos.row;
        col = pos.col + (text_screen.model->cursor_past_edge ? 1 : 0);
    }
}

uint16_t bios_wait_key()
{
    // Pending output is flushed before the wait, which may block. With no hook installed the
    // caller gets Esc at once.
    display_flush();
    return bios_wait_key_hook ? bios_wait_key_hook() : 0x011B;
}
