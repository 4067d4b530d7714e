// Saves that say why they failed, and that never replace an input.
#include "chart/shell/saving.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "chart/document/csv_writer.h"
#include "chart/document/writer.h"
#include "chart/export/save_msp.h"
#include "chart/export/save_png.h"
#include "chart/screen/beep.h"
#include "chart/screen/keys.h"
#include "chart/screen/window.h"
#include "platform/cli/visible_text.h"
#include "platform/files/same_file.h"

namespace {

constexpr int SAVE_FAILED = 2;

// The script, and the data file with every file this run saved the document
// to: a picture saved over one of those would destroy the document.
FileId script;
// Entries are only added, so a document saved early in the run stays protected from later
// pictures. Saving twice to one file adds it twice, which the search tolerates.
std::vector<FileId> documents;
// Kept apart from documents because only the file that was read imposes its format on a save; the
// others go by their name.
FileId data_file;
TableFormat data_file_format = FORMAT_DATA_FILE;

// The reason given, else the system's, else what could not be written.
bool report(bool saved, const char* name, const char* what, const std::string& given = "")
{
    if (saved) return true;
    // Read before beep and the output calls, which may change errno.
    const int reason = errno;
    beep();
    std::fprintf(stderr, "peltrane: could not save %s: %s\n", visible_text(name).c_str(),
                 !given.empty() ? given.c_str() : reason != 0 ? std::strerror(reason) : what);
    // Nothing here sets the status back, so one failed save marks the run even if a later save
    // succeeds.
    quit_status = SAVE_FAILED;
    return false;
}

}  // namespace

void protect_script(int fd) { script = file_id_of_descriptor(fd); }

void protect_data_file(int fd, TableFormat format)
{
    data_file = file_id_of_descriptor(fd);
    data_file_format = format;
    documents.push_back(data_file);
}

const char* picture_save_refused(const char* name)
{
    const FileId output = file_id_of_name(name);
    if (same_file(output, script)) return "it is the keystroke script in use";
    for (const FileId& document : documents)
        if (same_file(output, document)) return "it is the data file of this chart";
    return nullptr;
}

bool save_picture(const char* name, bool to_stdout)
{
    // Drawing still pending must reach the screen first, or the picture would lack it. errno is
    // cleared after that, so that a value left by drawing is not reported as the reason.
    draw_pending_screen();
    errno = 0;
    // Without to_stdout, "-" is treated as an ordinary file name.
    if (to_stdout && std::strcmp(name, "-") == 0) {
        std::string reason;
        bool written = write_screen_png(stdout, reason);
        return report(written, "standard output", "the picture could not be written", reason);
    }
    // The check comes before save_msp, so a refused file is never opened for writing.
    if (const char* refused = picture_save_refused(name)) return report(false, name, refused);
    std::string reason;
    const bool saved = save_msp(name, &reason) != 0;
    return report(saved, name, "the picture could not be written", reason);
}

bool save_document(const char* name)
{
    errno = 0;
    if (same_file(file_id_of_name(name), script))
        return report(false, name, "it is the keystroke script in use");
    // Identity is tested before the name's ending, so the file that was read keeps its format
    // under another name too.
    const TableFormat format = same_file(file_id_of_name(name), data_file) ? data_file_format : format_of_name(name);
    const int written = format == FORMAT_DATA_FILE ? write_data_file(name) : write_table_file(name, format);
    if (!report(written != 0, name, "the document could not be written")) return false;
    // The identity is taken after writing, since a new file has none before it exists.
    documents.push_back(file_id_of_name(name));
    return true;
}
