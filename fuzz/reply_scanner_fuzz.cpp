// Fuzzes the reader of terminal replies: any bytes are read without fault;
// a whole reply is no longer than the bytes and scans the same alone, every
// shorter start of it needs more, and no more keys come out than bytes went in.
#include "platform/tty/reply_scanner.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const char *bytes = reinterpret_cast<const char *>(data);
    ReplyScanResult r = scan_reply(bytes, size);
    if (r.outcome == ReplyScan::done) {
        if (r.length == 0 || r.length > size)
            std::abort();
        ReplyScanResult alone = scan_reply(bytes, r.length);
        if (alone.outcome != ReplyScan::done || alone.length != r.length || alone.reply.params != r.reply.params)
            std::abort();
        for (size_t n = 1; n < r.length; ++n)
            if (scan_reply(bytes, n).outcome != ReplyScan::need_more)
                std::abort();
    }
    std::string typed;
    size_t rest = scan_replies(std::string_view(bytes, size), typed, [](const TerminalReply &) { return true; });
    if (rest > size || typed.size() + (size - rest) > size)
        std::abort();
    return 0;
}
