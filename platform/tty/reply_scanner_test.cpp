// The reply scanner: bytes in, the reply or the outcome out; and the walk
// that sorts replies from typed keys.
#include "platform/tty/reply_scanner.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ReplyScanner, ReadsEachKindOfReplyAndTellsWhatIsCutShortOrNoReply)
{
    // For outcomes other than done, length is 0 and every reply field is empty: scan_reply clears
    // what it had gathered, such as the '[', '?' and "62;4" of a reply cut short.
    struct Case {
        std::string bytes;
        ReplyScan outcome;
        size_t length;
        char kind, leader;
        const char* params;
        const char* intermediates;
        char final;
    };
    // Lengths count from ESC through the last byte of the reply: ESC [ 12;34 R is 2 + 5 + 1 = 8,
    // and the xyz behind it stays unread. An octal escape takes at most three digits, so "\0342c"
    // is byte 0x1C, then '2' and 'c'. The overlong case fails at its 65th digit, when params
    // already holds 64.
    const Case cases[] = {
        {"\033[?62;4;22c", ReplyScan::done, 11, '[', '?', "62;4;22", "", 'c'},
        {"\033[12;34Rxyz", ReplyScan::done, 8, '[', 0, "12;34", "", 'R'},
        {"\033[>4;2m", ReplyScan::done, 7, '[', '>', "4;2", "", 'm'},
        {"\033[?1u", ReplyScan::done, 5, '[', '?', "1", "", 'u'},
        {"\033[?2;0;1000;800S", ReplyScan::done, 16, '[', '?', "2;0;1000;800", "", 'S'},
        {"\033[6;16;8t", ReplyScan::done, 9, '[', 0, "6;16;8", "", 't'},
        {"\033[2 q", ReplyScan::done, 5, '[', 0, "2", " ", 'q'},
        {"\033[A", ReplyScan::done, 3, '[', 0, "", "", 'A'}, // a key has the same form
        {"\033_Gi=31;OK\033\\", ReplyScan::done, 12, '_', 0, "Gi=31;OK", "", 0},
        {"\033P1+r544e\033\\", ReplyScan::done, 11, 'P', 0, "1+r544e", "", 0},
        {"\033]11;rgb:0/0/0\a", ReplyScan::done, 15, ']', 0, "11;rgb:0/0/0", "", 0},
        {"\033", ReplyScan::need_more, 0, 0, 0, "", "", 0},
        {"\033[?62;4", ReplyScan::need_more, 0, 0, 0, "", "", 0},
        {"\033_Gi=31;OK\033", ReplyScan::need_more, 0, 0, 0, "", "", 0},
        {"a\033[c", ReplyScan::invalid, 0, 0, 0, "", "", 0},
        {"\033Ox", ReplyScan::invalid, 0, 0, 0, "", "", 0},         // SS3: a key, no reply
        {"\033\033[c", ReplyScan::invalid, 0, 0, 0, "", "", 0},     // Escape typed before a reply
        {"\033[1\0342c", ReplyScan::invalid, 0, 0, 0, "", "", 0},   // a control byte breaks it off
        {"\033[1\3302c", ReplyScan::invalid, 0, 0, 0, "", "", 0},   // so does a byte above 0x7F
        {"\033[ 1c", ReplyScan::invalid, 0, 0, 0, "", "", 0},       // a parameter after an intermediate
        {"\033_Gi\033x", ReplyScan::invalid, 0, 0, 0, "", "", 0},   // ESC in a string not ending it
        {"\033_Gi\030", ReplyScan::invalid, 0, 0, 0, "", "", 0},    // CAN cancels a string
        {"\033[" + std::string(longest_reply_params + 1, '1') + "c", ReplyScan::invalid, 0, 0, 0, "", "", 0},
        {"", ReplyScan::invalid, 0, 0, 0, "", "", 0},
    };
    for (const Case& c : cases) {
        ReplyScanResult r = scan_reply(c.bytes.data(), c.bytes.size());
        // Printed in escaped form, since the raw control bytes would garble a failure message.
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        EXPECT_EQ(r.outcome, c.outcome);
        EXPECT_EQ(r.length, c.length);
        EXPECT_EQ(r.reply.kind, c.kind);
        EXPECT_EQ(r.reply.leader, c.leader);
        EXPECT_EQ(r.reply.params, c.params);
        EXPECT_EQ(r.reply.intermediates, c.intermediates);
        EXPECT_EQ(r.reply.final, c.final);
    }
}

// A read may end anywhere inside a reply, so no cut may be taken for a key or for a shorter reply.
TEST(ReplyScanner, EveryPrefixOfAReplyNeedsMore)
{
    for (std::string reply : {"\033[?62;4;22c", "\033_Gi=31;OK\033\\", "\033]11;x\a"}) {
        // Starts at 1 because zero bytes give invalid, not need_more.
        for (size_t n = 1; n < reply.size(); ++n)
            EXPECT_EQ(scan_reply(reply.data(), n).outcome, ReplyScan::need_more) << n;
        EXPECT_EQ(scan_reply(reply.data(), reply.size()).length, reply.size());
    }
}

TEST(ReplyScanner, SortsAnswersFromTypedKeysAndStopsAtAnUnfinishedOne)
{
    struct Case {
        std::string bytes;
        const char* taken; // the finals of the answers taken, in order
        const char* typed;
        // The size of bytes when nothing is left unfinished.
        size_t rest;       // where an unfinished reply begins
    };
    // In the second case ESC [ A is a whole reply that the callback refuses, so its 3 bytes go to
    // typed together; then come 5 bytes taken, the carriage return typed and 6 bytes taken: 15. In
    // the third, ESC x begins no reply, so ESC is typed alone and the scan starts again at x. A
    // lone ESC is neither typed nor taken: it stays with the caller, at rest 0.
    const Case cases[] = {
        {"v\033[?6c", "c", "v", 6},
        {"\033[A\033[?1u\r\033[?62c", "uc", "\033[A\r", 15}, // an arrow key stays a key
        {"\033x\033[?62c", "c", "\033x", 8},
        {"ab\033[?62", "", "ab", 2},
        {"\033", "", "", 0},
        {"\033_Gi=31;OK\033\\q", "_", "q", 13},
    };
    for (const Case& c : cases) {
        std::string typed, taken;
        size_t rest = scan_replies(c.bytes, typed, [&](const TerminalReply& r) {
            // Stands in for a caller that asked for graphics, device attributes and key reports.
            // The arrow key has no leader and is refused.
            bool ours = r.kind == '_' || (r.leader == '?' && (r.final == 'c' || r.final == 'u'));
            if (ours)
                taken += r.kind == '_' ? '_' : r.final;
            return ours;
        });
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        EXPECT_EQ(taken, c.taken);
        EXPECT_EQ(typed, c.typed);
        EXPECT_EQ(rest, c.rest);
    }
}

TEST(ReplyScanner, NumbersOfTheParameters)
{
    EXPECT_EQ(reply_numbers("62;4;22"), (std::vector<int>{62, 4, 22}));
    // The ';' closes a number that had no digits, which counts as 0.
    EXPECT_EQ(reply_numbers(";5"), (std::vector<int>{0, 5}));
    // The ':' makes the 2 skipped; the ';' ends the skipping, so 3 is read again.
    EXPECT_EQ(reply_numbers("1:2;3"), (std::vector<int>{1, 3}));
    // No parameters at all give an empty list, not a single 0.
    EXPECT_EQ(reply_numbers(""), (std::vector<int>{}));
    // Digits are added only while the number is at most 99999999, so the ninth 9 is the last one
    // taken and the rest are dropped; the result stays within a 32-bit int.
    EXPECT_EQ(reply_numbers("99999999999999"), (std::vector<int>{999999999}));
}

} // namespace
