// Saves the graphics screen as an MSP picture, or as a PNG when the name
// ends in ".png"; the file appears only once it is complete.
#include "chart/export/save_msp.h"

#include <cerrno>
#include <cstring>
#include <strings.h>
#include <vector>

#include "platform/files/replace_file.h"
#include "chart/export/save_png.h"
#include "chart/export/screen_rows.h"
#include "msp/msp.h"

namespace {

// Header, then the rows from the top of the screen (screen y grows upward).
bool write_screen_msp(FILE* file)
{
    const int width = screen_width();
    const int height = screen_height();
    uint8_t header[MSP_HEADER_SIZE];
    encode_msp_header(make_msp_header(uint16_t(width), uint16_t(height)), header);
    if (std::fwrite(header, 1, sizeof header, file) != sizeof header) return false;
    std::vector<uint8_t> row(msp_row_bytes(uint16_t(width)));
    for (int y = height - 1; y >= 0; --y) {
        read_screen_row(y, row.data(), row.size());
        if (std::fwrite(row.data(), 1, row.size(), file) != row.size()) return false;
    }
    return true;
}

bool is_png_name(const char* name)
{
    size_t length = std::strlen(name);
    return length >= 4 && strcasecmp(name + length - 4, ".png") == 0;
}

}  // namespace

int16_t save_msp(const char* name, std::string* reason)
{
    if (screen_width() <= 0 || screen_height() <= 0 || screen_width() > 65535 || screen_height() > 65535)
        return 0;
    PendingFile pending;
    if (!begin_replace(name, pending)) return 0;
    std::string png_reason;
    bool written = is_png_name(name) ? write_screen_png(pending.file, png_reason) : write_screen_msp(pending.file);
    if (!written) {
        const int error = errno;
        abandon_replace(pending);
        errno = error;
        if (reason) *reason = png_reason;
        return 0;
    }
    return commit_replace(pending) ? 1 : 0;
}
