// The resident host's control socket: its connections accepted, each
// request line read without waiting and answered once.
#pragma once
#include <cstdint>

#include "platform/terminal/host_state.h"

namespace host_internal {

void control_server_watch(WatchTable& table);
// When the first connection is given up (-1: none).
int64_t control_server_deadline();
void control_server_on_time(int64_t now);
// The socket closed and removed (with its folder when the host made it).
void stop_listening();

} // namespace host_internal
