// Fuzzes the key router: bytes routed in two pieces give what they give in
// one, bytes without ESC pass unchanged, and taking whole keys ends.
#include "platform/terminal/key_router.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

std::string route(const std::string &a, const std::string &b, int &hot)
{
    KeyRouter router;
    std::string out;
    hot = 0;
    for (const std::string *piece : {&a, &b}) {
        router_feed(router, piece->data(), piece->size());
        while (router_route(router, out))
            ++hot;
    }
    router_release(router, out);
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    std::string text(reinterpret_cast<const char *>(data) + 1, size - 1);
    size_t cut = data[0] % (text.size() + 1);
    int hot_whole, hot_split;
    std::string whole = route(text, "", hot_whole);
    std::string split = route(text.substr(0, cut), text.substr(cut), hot_split);
    if (whole != split || hot_whole != hot_split)
        std::abort();
    if (text.find('\033') == std::string::npos && whole != text)
        std::abort();

    KeyRouter router;
    router_feed(router, text.data(), text.size());
    std::string key;
    bool hot;
    size_t taken = 0;
    while (router_take_key(router, key, hot, true))
        if (++taken > text.size())
            std::abort();
    return 0;
}
