// One calculation a line from standard input that is no terminal: read in
// blocks, each line bounded however long it grows, the answers buffered.
#include "calc/resident/command_line.h"

#include "calc/expr/console_text.h"
#include "calc/expr/error_report.h"
#include "calc/resident/calculation.h"
#include "platform/cli/visible_text.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>
#include <vector>

namespace {

// UTF-8 takes up to four bytes a character.
constexpr std::size_t calculation_room = 4 * (EXPRESSION_MAX_LENGTH + 1);
constexpr std::size_t message_room = 80;

// One line of standard input as it is read, in pieces: its blanks dropped,
// and bounded however long it grows (a line of a million blanks is still
// one calculation; a stream without line ends never fills memory).
struct InputLine {
    char calculation[calculation_room]; // the bytes but blanks, as far as they fit
    std::size_t kept = 0;
    std::size_t characters = 0; // all of them, counted
    std::string start;          // the line's first bytes, for a message
    bool truncated = false;     // start does not hold the whole line
    unsigned char seen = 0;     // every byte or-ed: tells ASCII at once
    bool nul = false;
    bool any = false;           // a byte was read since the last line end
};

// 1 for the bytes a calculation keeps, 0 for the blanks dropped.
constexpr auto kept_byte = [] {
    std::array<unsigned char, 256> keep{};
    for (int c = 0; c < 256; ++c)
        keep[static_cast<std::size_t>(c)] = c != ' ' && c != '\t' && c != '\r';
    return keep;
}();

// Ready for the next line, keeping the memory.
void clear_line(InputLine& line)
{
    line.kept = line.characters = 0;
    line.start.clear();
    line.truncated = line.nul = line.any = false;
    line.seen = 0;
}

void take_bytes(InputLine& line, const char* p, const char* end, bool utf8)
{
    line.any = true;
    auto length = static_cast<std::size_t>(end - p);
    if (line.start.size() < message_room) {
        std::size_t n = std::min(message_room - line.start.size(), length);
        line.start.append(p, n);
        line.truncated = line.truncated || n < length;
    } else if (length > 0) {
        line.truncated = true;
    }
    if (line.kept + length <= calculation_room) {
        // The usual case: the whole piece fits.
        char* out = line.calculation + line.kept;
        std::size_t kept = 0;
        line.nul = line.nul || std::memchr(p, '\0', length) != nullptr;
        unsigned char seen = 0;
        for (; p < end; ++p) {
            auto c = static_cast<unsigned char>(*p);
            out[kept] = static_cast<char>(c);
            kept += kept_byte[c];
            seen |= c;
        }
        line.seen |= seen;
        line.kept += kept;
        line.characters += kept;
        if (utf8 && (line.seen & 0x80))
            for (std::size_t i = 0; i < kept; ++i)
                line.characters -= (static_cast<unsigned char>(out[i]) & 0xC0) == 0x80;
        return;
    }
    for (; p < end; ++p) {
        char c = *p;
        if (c == ' ' || c == '\t' || c == '\r')
            continue;
        auto byte = static_cast<unsigned char>(c);
        line.nul = line.nul || c == '\0';
        line.seen |= byte;
        // A UTF-8 character counts once, at its first byte.
        line.characters += !(utf8 && (byte & 0xC0) == 0x80);
        if (line.kept < calculation_room)
            line.calculation[line.kept++] = c;
    }
}

// The status of one finished line (0 for a blank one).
int evaluate_line(InputLine& line, long number, bool utf8)
{
    if (line.nul) {
        // What follows a NUL byte would be lost without a word.
        std::fflush(stdout);
        std::fprintf(stderr, "corbisal: line %ld: a NUL byte in the calculation %s%s\n", number,
                     visible_text(line.start).c_str(), line.truncated ? "..." : "");
        return 1;
    }
    if (line.kept == 0)
        return 0;
    bool taken;
    if (!(line.seen & 0x80) && line.kept <= EXPRESSION_MAX_LENGTH) {
        // ASCII that fits, the usual case: no conversion, no copy between.
        std::memcpy(expression_text, line.calculation, line.kept);
        expression_text[line.kept] = '\0';
        taken = true;
    } else {
        std::string calculation(line.calculation, line.kept);
        if (utf8 && (line.seen & 0x80))
            calculation = cp437_from_utf8(calculation, '?');
        std::size_t length = line.kept < calculation_room ? calculation.size() : line.characters;
        taken = take_calculation(calculation, length);
    }
    Answer answer;
    int result = taken ? calculate(expression_text, answer) : 1;
    if (result == 0)
        fwrite_unlocked(answer.text, 1, answer.length, stdout);
    return result;
}

} // namespace

int evaluate_standard_input(int fd)
{
    clear_exit_on_report();
    set_report_display(report_first_only);
    bool utf8 = locale_is_utf8();
    int status = 0;
    long line_number = 0;
    InputLine line;
    std::vector<char> buffer(65536);
    for (;;) {
        // The answers are buffered; they go out before each read, which
        // may wait, so that a program feeding one line at a time gets each
        // answer before it sends the next.
        if (std::fflush(stdout) != 0)
            break;
        ssize_t n = read(fd, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            std::fprintf(stderr, "corbisal: cannot read standard input: %s\n", std::strerror(errno));
            if (status == 0)
                status = 1;
            // What came of the line so far may be only part of it.
            line.any = false;
            break;
        }
        if (n == 0)
            break;
        const char* p = buffer.data();
        const char* end = p + n;
        while (p < end && !std::ferror(stdout)) {
            const char* line_end = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
            take_bytes(line, p, line_end ? line_end : end, utf8);
            if (!line_end)
                break;
            int result = evaluate_line(line, ++line_number, utf8);
            if (status == 0)
                status = result;
            clear_line(line);
            p = line_end + 1;
        }
        if (std::ferror(stdout))
            break;
    }
    // The last line may lack its line end.
    if (line.any && !std::ferror(stdout)) {
        int result = evaluate_line(line, ++line_number, utf8);
        if (status == 0)
            status = result;
    }
    if (answers_failed())
        return 1;
    return status;
}

