// Physical lines of a data file turned into logical lines.
#include "chart/document/line_reader.h"

#include <cstring>

namespace {

struct PhysicalLine {
    char text[LINE_KEEP + 2];
    int length;                          // characters kept in text, at most LINE_KEEP
    bool overflow;                       // the line had more than LINE_KEEP characters
    bool blank;                          // nothing but spaces and tabs
};

// One physical line, up to and without its line feed; false at the end of
// the file when nothing was read.
bool read_physical_line(FILE* file, PhysicalLine& line)
{
    long total = 0;                      // characters of the text, kept or not
    long nonblank = 0;
    int kept = 0;
    int last = 0;
    bool any = false;
    bool line_end = false;
    int c;
    while ((c = getc_unlocked(file)) != EOF) {
        any = true;
        if (c == '\n') {
            line_end = true;
            break;
        }
        if (kept < LINE_KEEP + 1)
            line.text[kept++] = static_cast<char>(c);
        ++total;
        if (c != ' ' && c != '\t')
            ++nonblank;
        last = c;
    }
    if (!any)
        return false;
    if (line_end && total > 0 && last == '\r') {
        --total;                         // text mode: CR before the line end
        --nonblank;
    }
    line.overflow = total > LINE_KEEP;
    line.length = static_cast<int>(total > LINE_KEEP ? LINE_KEEP : total);
    line.text[line.length] = '\0';
    line.blank = nonblank == 0;
    return true;
}

}  // namespace

bool read_logical_line(FILE* file, LogicalLine& line)
{
    PhysicalLine physical;
    do {
        if (!read_physical_line(file, physical))
            return false;
        ++line.lines_read;
    } while (physical.blank);
    line.number = line.lines_read;

    std::memcpy(line.text, physical.text, static_cast<size_t>(physical.length) + 1);
    line.length = physical.length;
    line.overflow = physical.overflow;

    for (;;) {
        char* backslash = static_cast<char*>(std::memchr(line.text, '\\', static_cast<size_t>(line.length)));
        if (backslash == nullptr)
            break;
        line.length = static_cast<int>(backslash - line.text);
        line.text[line.length] = '\0';
        line.overflow = false;
        if (!read_physical_line(file, physical))
            break;                       // a backslash on the last line just ends it
        ++line.lines_read;
        int room = LINE_KEEP - line.length;
        int take = physical.length < room ? physical.length : room;
        std::memcpy(line.text + line.length, physical.text, static_cast<size_t>(take));
        line.length += take;
        line.text[line.length] = '\0';
        line.overflow = physical.overflow || take < physical.length;
    }
    return true;
}
