// Golden pictures for tests: the screen compared pixel by pixel with a PNG
// kept in the repository (background black, everything else white).
#pragma once

#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/graphics/graphics.h"

// Captures the screen as 8-bit grey, reads and writes such pictures as PNG, and compares the two.
// compare_with_golden ties these together: it captures first, then either stores the capture as
// the new reference or reads the reference and counts differing pixels. Pictures hold one byte a
// pixel with the top row first and no padding, and the capture, the PNG calls and the comparison
// all rely on that layout.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> grey;   // top row first, 0 or 255
};

inline std::string source_path(const std::string& relative)
{
    const char* dir = std::getenv("SOURCE_DIR");
    // An empty SOURCE_DIR counts as unset; both mean the current directory.
    return std::string(dir && *dir ? dir : ".") + "/" + relative;
}

inline Picture capture_screen()
{
    Picture p;
    // The box's corners are inclusive: 0 to 639 is 640 pixels.
    p.width = display_box.x2 - display_box.x1 + 1;
    p.height = display_box.y2 - display_box.y1 + 1;
    p.grey.resize(static_cast<size_t>(p.width) * p.height);
    // Screen rows count from the bottom, so the picture is filled upside down: with 480 rows, row
    // 0 reads y = 479.
    for (int row = 0; row < p.height; ++row)
        for (int x = 0; x < p.width; ++x)
            p.grey[static_cast<size_t>(row) * p.width + x] =
                read_dot(x, p.height - 1 - row) == colour_table[0] ? 0 : 255;
    return p;
}

inline bool write_png(const std::string& path, const Picture& p)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // A libpng error in the calls below jumps back here, so this path must release the write
    // structures and close the file itself.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, static_cast<png_uint_32>(p.width), static_cast<png_uint_32>(p.height), 8,
                 PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int row = 0; row < p.height; ++row)
        png_write_row(png, const_cast<png_bytep>(p.grey.data() + static_cast<size_t>(row) * p.width));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Buffered bytes may reach the disk only on closing, so a failure there also counts as a
    // failed write.
    return std::fclose(f) == 0;
}

inline bool read_png(const std::string& path, Picture& p)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    // Set between the two read calls: it makes libpng convert to one grey byte a pixel whatever
    // the file holds, and PNG_IMAGE_SIZE below depends on it.
    image.format = PNG_FORMAT_GRAY;
    p.width = static_cast<int>(image.width);
    p.height = static_cast<int>(image.height);
    p.grey.resize(PNG_IMAGE_SIZE(image));
    // A row stride of 0 means rows packed without gaps, top row first, as capture_screen lays them
    // out.
    if (!png_image_finish_read(&image, nullptr, p.grey.data(), 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    return true;
}

// Empty when the screen matches the reference; otherwise what differs, and
// the actual picture is written beside the build for inspection.
inline std::string compare_with_golden(const std::string& name)
{
    const std::string golden = source_path("chart/render/testdata/" + name + ".png");
    const Picture actual = capture_screen();
    const char* update = std::getenv("UPDATE_GOLDEN");
    // In update mode the capture replaces the reference and no comparison is made, so the test
    // reports no difference.
    if (update && *update) {
        write_png(golden, actual);
        return "";
    }
    Picture expected;
    std::string problem;
    if (!read_png(golden, expected)) {
        problem = "no reference picture " + golden;
    } else if (expected.width != actual.width || expected.height != actual.height) {
        problem = "reference picture has another size";
    } else {
        size_t differ = 0;
        // Only zero against non-zero counts, so a reference grey of 200 matches a captured 255.
        // The size check above keeps the index valid for both pictures.
        for (size_t i = 0; i < actual.grey.size(); ++i)
            if ((actual.grey[i] != 0) != (expected.grey[i] != 0)) ++differ;
        if (differ) problem = std::to_string(differ) + " pixels differ from " + golden;
    }
    if (problem.empty()) return "";
    const char* tmp = std::getenv("TMPDIR");
    const std::string out = std::string(tmp && *tmp ? tmp : "/tmp") + "/" + name + ".actual.png";
    write_png(out, actual);
    return problem + "\n  actual picture: " + out +
           "\n  if the change is intended, update the reference with:\n    UPDATE_GOLDEN=1 SOURCE_DIR=" +
           source_path("") + " <build>/chart/chart_tests --gtest_filter='Golden*'";
}
