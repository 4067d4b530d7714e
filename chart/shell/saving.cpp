// Saves that say why they failed.
#include "chart/shell/saving.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "chart/document/writer.h"
#include "chart/export/save_msp.h"
#include "chart/export/save_png.h"
#include "chart/screen/beep.h"
#include "chart/screen/keys.h"
#include "chart/screen/window.h"

namespace {

constexpr int SAVE_FAILED = 2;

// The reason given, else the system's, else what could not be written.
bool report(bool saved, const char* name, const char* what, const std::string& given = "")
{
    if (saved) return true;
    const int reason = errno;
    beep();
    std::fprintf(stderr, "peltrane: could not save %s: %s\n", name,
                 !given.empty() ? given.c_str() : reason != 0 ? std::strerror(reason) : what);
    quit_status = SAVE_FAILED;
    return false;
}

}  // namespace

bool save_picture(const char* name, bool to_stdout)
{
    draw_pending_screen();
    errno = 0;
    if (to_stdout && std::strcmp(name, "-") == 0) {
        std::string reason;
        bool written = write_screen_png(stdout, reason);
        return report(written, "standard output", "the picture could not be written", reason);
    }
    std::string reason;
    const bool saved = save_msp(name, &reason) != 0;
    return report(saved, name, "the picture could not be written", reason);
}

bool save_document(const char* name)
{
    errno = 0;
    return report(write_data_file(name) != 0, name, "the document could not be written");
}
