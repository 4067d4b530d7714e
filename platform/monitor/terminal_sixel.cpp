// The picture in sixels, a band of cell rows at a time: the canvas's colour
// indices are the sixel colour registers (the mode's palette), each six-row
// strip written colour by colour with runs packed ("!n").
#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/monitor/terminal_picture.h"

namespace {

void append_number(int n, std::string& out)
{
    char digits[16];
    std::snprintf(digits, sizeof digits, "%d", n);
    out += digits;
}

// A run of one sixel character, packed when that is shorter.
void append_run(char sixel, int count, std::string& out)
{
    if (count > 3) {
        out += '!';
        append_number(count, out);
        out += sixel;
    } else {
        out.append(static_cast<size_t>(count), sixel);
    }
}

}  // namespace

// A sixel picture is a whole number of six-pixel bands: the canvas rows that
// fit them (the picture itself always does, see picture_layout).
int sixel_height(const PictureLayout& p)
{
    return p.canvas_height() / 6 * 6;
}

// The canvas rows top .. top + height - 1 (height a multiple of six) as one sixel image.
void sixel_image(const TerminalPicture& picture, int top, int height, std::string& out)
{
    const int width = picture.layout.canvas_width();
    const uint8_t* canvas = picture.canvas.data();
    out += "\033P0;1;0q\"1;1;";
    append_number(width, out);
    out += ';';
    append_number(height, out);
    // The registers of the colours the image uses, in percent.
    bool used[256] = {};
    for (size_t i = static_cast<size_t>(top) * width; i < static_cast<size_t>(top + height) * width; ++i)
        used[canvas[i]] = true;
    for (int c = 0; c < 256; ++c) {
        if (!used[c])
            continue;
        const uint32_t rgb = picture.palette[c];
        out += '#';
        append_number(c, out);
        out += ";2;";
        append_number(static_cast<int>(((rgb >> 16 & 255) * 100 + 127) / 255), out);
        out += ';';
        append_number(static_cast<int>(((rgb >> 8 & 255) * 100 + 127) / 255), out);
        out += ';';
        append_number(static_cast<int>(((rgb & 255) * 100 + 127) / 255), out);
    }
    std::vector<uint8_t> bits(static_cast<size_t>(width));
    for (int strip = top; strip < top + height; strip += 6) {
        bool in_strip[256] = {};
        for (int y = strip; y < strip + 6; ++y)
            for (int x = 0; x < width; ++x)
                in_strip[canvas[static_cast<size_t>(y) * width + x]] = true;
        bool first = true;
        for (int c = 0; c < 256; ++c) {
            if (!in_strip[c])
                continue;
            std::fill(bits.begin(), bits.end(), 0);
            for (int k = 0; k < 6; ++k) {
                const uint8_t* row = canvas + static_cast<size_t>(strip + k) * width;
                for (int x = 0; x < width; ++x)
                    if (row[x] == c)
                        bits[x] |= static_cast<uint8_t>(1 << k);
            }
            if (!first)
                out += '$';  // back to the strip's start for the next colour
            first = false;
            out += '#';
            append_number(c, out);
            // Trailing blanks are left out: the strip ends at the last pixel.
            int end = width;
            while (end > 0 && bits[end - 1] == 0)
                --end;
            for (int x = 0; x < end;) {
                int n = 1;
                while (x + n < end && bits[x + n] == bits[x])
                    ++n;
                append_run(static_cast<char>(63 + bits[x]), n, out);
                x += n;
            }
        }
        out += '-';
    }
    out += "\033\\";
}

void sixel_band(const TerminalPicture& picture, int first_row, int last_row, std::string& out)
{
    const PictureLayout& p = picture.layout;
    const int ch = p.sample_height, bottom = sixel_height(p);
    // From the top of a cell row, down to a multiple of six pixels: the
    // rows below the band are sent again as they are; at the bottom the band
    // starts higher up instead (row 0 always fits).
    auto height_from = [&](int row) {
        int h = std::min((last_row + 1) * ch, bottom) - row * ch;
        return (h + 5) / 6 * 6;
    };
    while (first_row > 0 && first_row * ch + height_from(first_row) > bottom)
        --first_row;
    const int height = std::min(height_from(first_row), bottom - first_row * ch);
    if (height <= 0)
        return;
    char move[32];
    std::snprintf(move, sizeof move, "\033[%d;%dH", p.row + first_row + 1, p.col + 1);
    out += move;
    sixel_image(picture, first_row * ch, height, out);
}
