// Opening, writing and completing the printing utility's output.
#include "printer/print_output.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Opens an output in one of two ways and keeps to it: a pending file that replaces the old one on
// commit, or a descriptor written directly. The replacing flag picks the branch in each later
// call, while open marks an output still to be completed or given up. Closing or abandoning clears
// open, so the destructor's abandon then does nothing.
std::string system_reason(int error) { return std::strerror(error); }

// A name whose file is replaced whole: a regular file, or none yet. The
// printer, standard output, devices and FIFOs are written as they are.
bool is_replaced(const char* name)
{
    if (is_printer_device(name) || std::strcmp(name, "-") == 0) return false;
    struct stat info;
    // A failed stat counts as no file yet; if the path is unusable, begin_replace then fails and
    // gives the reason.
    if (stat(name, &info) != 0) return true;
    return S_ISREG(info.st_mode);
}

}  // namespace

PrintOutput::~PrintOutput() { abandon_print_output(*this); }

bool open_print_output(const char* name, PrintOutput& out, std::string& reason)
{
    if (*name == '\0') {
        reason = system_reason(ENOENT);
        return false;
    }
    out.replacing = is_replaced(name);
    if (out.replacing) {
        // Cleared so that a failure which sets no errno is not explained by a stale one.
        errno = 0;
        if (!begin_replace(name, out.pending)) {
            reason = errno ? system_reason(errno) : "it cannot be replaced";
            return false;
        }
    } else if (std::strcmp(name, "-") == 0) {
        out.direct = PrinterOutput{};
        // A duplicate, so closing this output leaves the process's own standard output open.
        out.direct.fd = dup(STDOUT_FILENO);
        if (out.direct.fd < 0) {
            reason = system_reason(errno);
            return false;
        }
    } else {
        errno = 0;
        if (!open_printer_output(name, out.direct)) {
            if (is_printer_device(name) && errno == ENOENT)
                reason = "printing needs the lp command (Debian's cups-client)";
            else
                reason = errno ? system_reason(errno) : "the spooler cannot be started";
            return false;
        }
    }
    out.open = true;
    return true;
}

bool write_print_output(PrintOutput& out, const void* bytes, size_t n, std::string& reason)
{
    PrinterOutput target;
    target.fd = out.replacing ? fileno(out.pending.file) : out.direct.fd;
    errno = 0;
    if (write_printer_output(target, bytes, n)) return true;
    reason = system_reason(errno ? errno : EIO);
    // A spooler that stopped reading may have said why: its status.
    if (!out.replacing && out.direct.spooler > 0) {
        // The spooler is closed here, so open is cleared first to keep the destructor from closing
        // it again.
        out.open = false;
        if (!close_printer_output(out.direct)) reason = "the print spooler reported a failure";
    }
    return false;
}

bool close_print_output(PrintOutput& out, std::string& reason)
{
    if (!out.open) return false;
    out.open = false;
    // Taken before closing, so it does not depend on what closing leaves in out.direct.
    const bool spooled = !out.replacing && out.direct.spooler > 0;
    errno = 0;
    bool ok = out.replacing ? commit_replace(out.pending, false) : close_printer_output(out.direct);
    if (!ok) {
        if (spooled)
            reason = "the print spooler reported a failure";
        else
            reason = system_reason(errno ? errno : EIO);
    }
    return ok;
}

void abandon_print_output(PrintOutput& out)
{
    if (!out.open) return;
    out.open = false;
    if (out.replacing)
        abandon_replace(out.pending);
    else
        close_printer_output(out.direct);
}
