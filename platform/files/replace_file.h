// Writing a file in place of another only once it is complete: the bytes go
// to an unnamed file in the target's folder (or, where the file system has
// none, a temporary file beside the target), which takes the target's name
// at the end, so a failed or killed save never leaves a part-written file or
// destroys the old one.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

struct PendingFile {
    std::string target;      // the file replaced, every link on the way followed
    std::string temporary;   // the new file's temporary name in folder; empty while unnamed
    FILE* file = nullptr;
    int folder = -1;         // the target's folder, held open from the start
    std::string name;        // the target's name in that folder
    bool link_by_descriptor = false;   // the unnamed file can be linked in by its descriptor alone
};

// Every failure leaves errno saying why, for the caller's report.

// Creates the file for binary writing; false when it cannot be.
// Symbolic links are followed, at the name and in the folders on the way,
// except one that the kernel's protected-symlink rule would refuse, on any
// machine: in a sticky world-writable folder (such as /tmp), a link owned
// neither by us nor by the folder's owner (EACCES). The folders are walked
// one at a time and held open, so a link planted after the check is not
// followed either. A directory or device is never replaced, nor a file we
// may not write (EACCES: its permission is kept, as for any other write).
// Until the commit or the abandon, SIGINT, SIGTERM, SIGHUP or SIGQUIT first
// remove a named temporary file, then take their earlier course; an unnamed
// one needs nothing (not even after SIGKILL).
bool begin_replace(const char* target, PendingFile& pending);
// Flushes, syncs, closes and gives the new file the target's name; false
// (and the new file gone, the target untouched) when any of that fails. A
// new file gets the usual permissions (0666 less the umask); a replaced one
// keeps its mode, its extended attributes and its access control list, and,
// when root saves, its owner and group. The new file is another file: a hard
// link to the old one keeps the old contents. Bytes that can be made again
// may skip the sync to disk (sync_to_disk false): the new file then takes
// the old one's place by a swap, which never shows a part-written file.
bool commit_replace(PendingFile& pending, bool sync_to_disk = true);
// Closes and removes the new file; the target stays as it was.
void abandon_replace(PendingFile& pending);

// Removes the temporary file of the replace under way, if any, and nothing
// else: safe to call from a signal handler that is about to end the program.
void remove_pending_temporary_now();

// All of it at once for bytes already in memory: 1 on success, 0 on failure.
int replace_file(const char* name, const char* data, size_t size);

// Writes to a file larger than the limit of `ulimit -f` fail with EFBIG, as
// on a full disk, instead of the signal ending the program: each program
// that saves calls this once at its start.
void report_oversized_writes();

// For tests: false makes every save use a named temporary file, as on a file
// system without unnamed files.
void allow_unnamed_files(bool allowed);
// For tests: false links an unnamed file in through /proc/self/fd, as on
// kernels that link a descriptor directly only for the privileged.
void allow_descriptor_links(bool allowed);
