// The picture in the kitty graphics protocol: one image a cell row, RGB,
// compressed, each placed at its row; a changed row is sent again under the
// same image number and replaces the old one.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/monitor/terminal_picture.h"
#include "platform/png/row_deflate.h"

namespace {

const char base64_digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

void append_base64(const unsigned char* data, size_t length, std::string& out)
{
    size_t i = 0;
    for (; i + 3 <= length; i += 3) {
        unsigned v = data[i] << 16 | data[i + 1] << 8 | data[i + 2];
        out += base64_digits[v >> 18];
        out += base64_digits[v >> 12 & 63];
        out += base64_digits[v >> 6 & 63];
        out += base64_digits[v & 63];
    }
    if (i < length) {
        unsigned v = data[i] << 16 | (i + 1 < length ? data[i + 1] << 8 : 0);
        out += base64_digits[v >> 18];
        out += base64_digits[v >> 12 & 63];
        out += i + 1 < length ? base64_digits[v >> 6 & 63] : '=';
        out += '=';
    }
}

// One image: the canvas's cell row r.
void kitty_row(const TerminalPicture& picture, int r, std::string& out)
{
    const PictureLayout& p = picture.layout;
    const int width = p.canvas_width(), height = p.sample_height;
    if (width <= 0 || height <= 0) return;
    // The buffer kept from row to row and frame to frame: a frame is some
    // thirty rows.
    static std::vector<unsigned char> rgb;
    canvas_rgb(picture, r * height, height, rgb);
    // Packed as the rows come (runs of one colour, rows like the rows above),
    // which a chart's rows take to a hundredth or less.
    RowDeflate deflate(size_t(width) * 3, 3);
    for (int y = 0; y < height; ++y) {
        std::memcpy(deflate.next_row(), rgb.data() + size_t(y) * size_t(width) * 3, size_t(width) * 3);
        deflate.add_row();
    }
    deflate.finish();
    std::string data;
    append_base64(deflate.output(), deflate.output_size(), data);

    char head[160];
    std::snprintf(head, sizeof head, "\033[%d;%dH\033_Ga=T,f=24,o=z,s=%d,v=%d,c=%d,r=1,i=%d,p=1,C=1,q=2,",
                  p.row + r + 1, p.col + 1, width, height, p.cols, KITTY_FIRST_ID + r);
    out += head;
    const size_t chunk = 4096;  // the protocol's largest piece
    for (size_t at = 0; at < data.size() || at == 0; at += chunk) {
        if (at > 0)
            out += "\033_G";
        out += at + chunk < data.size() ? "m=1;" : "m=0;";
        out.append(data, at, chunk);
        out += "\033\\";
    }
}

}  // namespace

void kitty_band(const TerminalPicture& picture, int first_row, int last_row, std::string& out)
{
    for (int r = first_row; r <= last_row; ++r)
        kitty_row(picture, r, out);
}

std::string picture_removal(const TerminalPicture& picture)
{
    std::string out;
    if (picture.graphics != TerminalGraphics::kitty)
        return out;
    for (int r = 0; r < picture.layout.rows; ++r) {
        char del[64];
        std::snprintf(del, sizeof del, "\033_Ga=d,d=I,i=%d,q=2\033\\", KITTY_FIRST_ID + r);
        out += del;
    }
    return out;
}
