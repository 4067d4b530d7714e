// The resident host's inner direction: the inner program's output relayed
// to the outer terminal and fed to the screen model, the host's own
// drawing written after it.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/terminal/host_state.h"
#include "platform/terminal/screen_model.h"

namespace host_internal {

// The model at the outer terminal's size, with what it shows already.
void inner_output_start(int rows, int cols, const std::string& initial_screen);
ScreenModel& inner_model();
// The inner terminal read, the outer terminal written.
void inner_output_watch(WatchTable& table);
void send_outer(std::string_view bytes);
void flush_outer();
// Until the cursor's place is known the output is relayed at once but
// kept back from the model; settle_cursor gives the place (row 0: not
// known), and the model takes what was held.
void hold_model();
void settle_cursor(int row, int col);
// Reads the inner output on to the end of the control sequence or UTF-8
// character it is in the middle of (for a while at most), so that drawing
// does not land inside it.
void finish_inner_sequence();
// The inner program ended while others still hold its terminal: what they
// wrote so far is shown, then the host ends.
[[noreturn]] void finish_after_child();

} // namespace host_internal
