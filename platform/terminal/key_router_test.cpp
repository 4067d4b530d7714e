// The way of keys to the inner program: hot key out, reports made legacy,
// everything else byte for byte.
#include "platform/terminal/key_router.h"

#include <gtest/gtest.h>

namespace {

// Drives a KeyRouter with raw terminal input and compares what comes out, both as a stream and key
// by key. route_all feeds one chunk and calls router_route until it returns false, counting one
// hot key for each true. Bytes the router holds back stay in it between calls, which the split
// report test relies on.
std::string route_all(KeyRouter& router, const std::string& in, int* hot_keys = nullptr)
{
    router_feed(router, in.data(), in.size());
    std::string out;
    int hot = 0;
    while (router_route(router, out))
        ++hot;
    if (hot_keys)
        *hot_keys = hot;
    return out;
}

TEST(KeyRouter, OtherBytesPassUnchanged)
{
    KeyRouter router;
    std::string in;
    // ESC is left out because it could join the byte after it into a sequence.
    for (int b = 0; b < 256; ++b)
        if (b != 0x1B)
            in += static_cast<char>(b);
    in += "\033[A\033OP\033[1;5D\033[200~paste\033[201~\033x";
    EXPECT_EQ(route_all(router, in), in);
    EXPECT_FALSE(router_holding(router));
}

TEST(KeyRouter, HotKeyTakenOutAndRouteStopsThere)
{
    KeyRouter router;
    // Code 109 is "m", and 6 is one more than the bits for Shift (1) and Ctrl (4).
    std::string in = "3+4\033[109;6uxy";
    router_feed(router, in.data(), in.size());
    std::string out;
    EXPECT_TRUE(router_route(router, out));
    EXPECT_EQ(out, "3+4");
    EXPECT_EQ(router.input, "xy");
    // The second call picks up the "xy" left in the input and appends to the same out.
    EXPECT_FALSE(router_route(router, out));
    EXPECT_EQ(out, "3+4xy");
}

TEST(KeyRouter, ReportsBecomeLegacyUnlessInnerAskedOrRemoved)
{
    KeyRouter router;
    // Code 97 with modifier 5 is Ctrl+A, and 'a' & 0x1F gives the byte 1.
    EXPECT_EQ(route_all(router, "a\033[97;5ub\033[27u"), "a\001b\033");
    router.convert = false;
    EXPECT_EQ(route_all(router, "\033[97;5u"), "\033[97;5u");
    // convert is still false, so the former hot key's report comes through in its raw form.
    router.hot_key_live = false;
    int hot = 0;
    EXPECT_EQ(route_all(router, "\033[109;6u", &hot), "\033[109;6u");
    EXPECT_EQ(hot, 0);
}

TEST(KeyRouter, SplitReportIsHeldThenCompleted)
{
    KeyRouter router;
    EXPECT_EQ(route_all(router, "ab\033[27;5"), "ab");
    EXPECT_TRUE(router_holding(router));
    EXPECT_EQ(route_all(router, ";97~"), "\001");
    // A lone ESC may begin a report, so it is held until router_release.
    EXPECT_EQ(route_all(router, "\033"), "");
    std::string out;
    router_release(router, out);
    EXPECT_EQ(out, "\033");
}

TEST(KeyRouter, TakeKeyTakesWholeKeys)
{
    KeyRouter router;
    std::string in = "\033[A\xc3\xa9\r\033[27u\033[109;6uq\033";
    router_feed(router, in.data(), in.size());
    std::string key;
    bool hot = false;
    const char* expected[] = {"\033[A", "\xc3\xa9", "\r", "\033"};
    for (const char* e : expected) {
        ASSERT_TRUE(router_take_key(router, key, hot, false));
        EXPECT_EQ(key, e);
        EXPECT_FALSE(hot);
    }
    ASSERT_TRUE(router_take_key(router, key, hot, false));
    EXPECT_TRUE(hot);
    ASSERT_TRUE(router_take_key(router, key, hot, false));
    EXPECT_EQ(key, "q");
    // The last ESC could still grow into a sequence, so only force takes it as a key.
    EXPECT_FALSE(router_take_key(router, key, hot, false));
    ASSERT_TRUE(router_take_key(router, key, hot, true));
    EXPECT_EQ(key, "\033");
}

} // namespace
