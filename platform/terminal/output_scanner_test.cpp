// The output scanner: bytes in (whole or cut anywhere), the sequences it
// reports and the parameter bytes it finds in excess out.
#include "platform/terminal/output_scanner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// What a scan reports, one line each: "CSI params inter final" or
// "ESC params inter final" (inter: the first intermediate or -), and
// "excess N" for a parameter byte beyond the kept separators.
struct Reports {
    std::vector<std::string> lines;
    size_t offset = 0; // of the chunk being scanned, for excess indexes
};

void on_sequence(void* user, const OutputSequence& s)
{
    std::string line = s.csi ? "CSI " : "ESC ";
    line += s.params + " " + (s.intermediate ? std::string(1, s.first_intermediate) : "-") + " " + s.final;
    static_cast<Reports*>(user)->lines.push_back(line);
}

void on_excess(void* user, size_t index)
{
    auto* r = static_cast<Reports*>(user);
    r->lines.push_back("excess " + std::to_string(r->offset + index));
}

std::vector<std::string> scan_in_chunks(const std::string& bytes, size_t chunk, OutputScanner& scanner)
{
    Reports reports;
    ScanListener listener{&reports, on_sequence, on_excess};
    for (size_t at = 0; at < bytes.size(); at += chunk) {
        reports.offset = at;
        size_t n = std::min(chunk, bytes.size() - at);
        scan_output(scanner, bytes.data() + at, n, listener);
    }
    return reports.lines;
}

TEST(OutputScanner, ReportsEachSequenceWithItsOwnParametersWhereverTheBytesAreCut)
{
    struct Case {
        std::string bytes;
        std::vector<std::string> reports;
        OutputScanner::State end = OutputScanner::ground;
    };
    const Case cases[] = {
        {"text\033[12;34Hmore", {"CSI 12;34 - H"}},
        // A new escape starts afresh: the reset is handed no parameters.
        {"\033[12;34H\033c", {"CSI 12;34 - H", "ESC  - c"}},
        {"\033[12;34\033c", {"ESC  - c"}},       // an escape breaks a CSI off
        {"\033[?1049h\033(B", {"CSI ?1049 - h", "ESC  ( B"}},
        {"\033[>4;2m\033[ q", {"CSI >4;2 - m", "CSI    q"}}, // intermediate " "
        {"\033[5;10r\033[0;83;0?4::r", {"CSI 5;10 - r", "CSI 0;83;0?4:: - r"}},
        {"\033]0;title\a\033[1m", {"CSI 1 - m"}},
        {"\033]0;ti\033\\\033[2m", {"ESC  - \\", "CSI 2 - m"}},
        {"\033Pq#0;2;0;0;0\030\033[3m", {"CSI 3 - m"}}, // CAN ends a string
        {"\033[5\xff;10r", {}},                   // a byte above 0x7F breaks off a CSI
        {"\033\xff[5r", {"CSI 5 - r"}},           // ...and leaves an escape pending
        {"\033[1\n2H", {"CSI 12 - H"}},           // C0 controls are carried out on the way
        {"\033[12", {}, OutputScanner::csi},
        {"\033]0;open", {}, OutputScanner::string},
        {"\033", {}, OutputScanner::escape},
        {"\033[" + std::string(16, ';') + "1m", {"excess 17", "excess 18", "CSI ;;;;;;;;;;;;;;;;1 - m"}},
    };
    for (const Case& c : cases) {
        for (size_t chunk : {c.bytes.size() + 1, size_t{1}, size_t{3}}) {
            OutputScanner scanner;
            SCOPED_TRACE(testing::PrintToString(c.bytes) + " in chunks of " + std::to_string(chunk));
            EXPECT_EQ(scan_in_chunks(c.bytes, chunk, scanner), c.reports);
            EXPECT_EQ(scanner.state, c.end);
        }
    }
}

TEST(OutputScanner, KeepsAtMostTheLongestParametersForListeners)
{
    OutputScanner scanner;
    std::string params(longest_sequence_params + 10, '7');
    std::vector<std::string> got = scan_in_chunks("\033[" + params + "m", 5, scanner);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], "CSI " + params.substr(0, longest_sequence_params) + " - m");
}

} // namespace
