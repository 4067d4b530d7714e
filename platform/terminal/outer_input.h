// The resident host's outer direction: the user's keys and the outer
// terminal's answers, read from it and routed through the key router and
// the BIOS keyboard buffer to the inner program; the hot key runs the
// pop-up, which then waits for keys here.
#pragma once
#include <cstdint>
#include <string>

#include "platform/terminal/host_state.h"

namespace host_internal {

void outer_input_start();
// Keys from the BIOS buffer on their way, before each poll; the wait for the
// cursor's place given up when it has taken too long.
void outer_input_before_poll(int64_t now);
// The outer terminal read, the inner terminal written.
void outer_input_watch(WatchTable& table);
// When the next key must be passed on without more bytes (-1: none).
int64_t outer_input_deadline(int64_t now);
// Nothing came in time: an incomplete key report is passed on as it is.
void outer_input_on_time(int64_t now);
// Whether extended key reports become legacy bytes (the inner program did
// not ask for them).
void outer_input_convert_keys(bool convert);
// The hot key off and keys passed on as they come.
void outer_input_become_plain();
// Asks the outer terminal where its cursor stands; the answer is taken out
// of the keys when it comes (for a while at most).
void ask_cursor_place();
// The BIOS keyboard service while the pop-up waits: the next whole key.
uint16_t wait_key_from_outer();

} // namespace host_internal
