// Saves that say why they failed.
#include "chart/shell/saving.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "chart/document/csv_writer.h"
#include "chart/document/writer.h"
#include "chart/export/save_msp.h"
#include "chart/export/save_png.h"
#include "chart/screen/beep.h"
#include "chart/screen/keys.h"
#include "chart/screen/window.h"

namespace {

constexpr int SAVE_FAILED = 2;

bool report(bool saved, const char* name, const char* what)
{
    if (saved) return true;
    const int reason = errno;
    beep();
    std::fprintf(stderr, "peltrane: could not save %s: %s\n", name,
                 reason != 0 ? std::strerror(reason) : what);
    quit_status = SAVE_FAILED;
    return false;
}

}  // namespace

bool save_picture(const char* name, bool to_stdout)
{
    draw_pending_screen();
    errno = 0;
    if (to_stdout && std::strcmp(name, "-") == 0) {
        bool written = write_screen_png(stdout);
        written = std::fflush(stdout) == 0 && written;
        return report(written, "standard output", "the picture could not be written");
    }
    return report(save_msp(name) != 0, name, "the picture could not be written");
}

bool save_document(const char* name)
{
    errno = 0;
    const TableFormat format = format_of_name(name);
    const int written = format == FORMAT_DATA_FILE ? write_data_file(name) : write_table_file(name, format);
    return report(written != 0, name, "the document could not be written");
}
