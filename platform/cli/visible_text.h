// User text made safe to echo in a message: control characters shown as
// ^X (^[ for Escape, ^? for Delete, M-^[ for the 8-bit controls), as cat -v
// shows them, so that no byte of a file name or a calculation can act on the
// user's terminal. Printable text, UTF-8 included, stays as it is.
#pragma once

#include <string>
#include <string_view>

std::string visible_text(std::string_view text);
// The same for a message of several lines: each line made visible, the line
// ends between them kept.
std::string visible_lines(std::string_view text);
