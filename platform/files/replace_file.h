// Writing a file in place of another only once it is complete: the bytes go
// to a temporary file beside the target, which is renamed over it at the end,
// so a failed save never leaves a part-written file or destroys the old one.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

struct PendingFile {
    std::string target;
    std::string temporary;
    FILE* file = nullptr;
};

// Every failure leaves errno saying why, for the caller's report.

// Creates the temporary file for binary writing; false when it cannot be.
// A symbolic link is followed (the file it names is replaced), except one
// that the kernel's protected-symlink rule would refuse, on any machine: in a
// sticky world-writable folder, a link owned neither by us nor by the
// folder's owner (EACCES). A directory or device is never replaced. Until
// the commit or the abandon, SIGINT, SIGTERM or SIGHUP first remove the
// temporary file, then take their earlier course.
bool begin_replace(const char* target, PendingFile& pending);
// Flushes, syncs, closes and renames over the target; false (and the
// temporary file removed, the target untouched) when any of that fails. A new
// file gets the usual permissions (0666 less the umask), a replaced one keeps
// its own, and, when root saves, its owner and group. Bytes that can be made
// again may skip the sync to disk (sync_to_disk false): the new file then
// takes the old one's place by a swap, which never shows a part-written file.
bool commit_replace(PendingFile& pending, bool sync_to_disk = true);
// Closes and removes the temporary file; the target stays as it was.
void abandon_replace(PendingFile& pending);

// Removes the temporary file of the replace under way, if any, and nothing
// else: safe to call from a signal handler that is about to end the program.
void remove_pending_temporary_now();

// All of it at once for bytes already in memory: 1 on success, 0 on failure.
int replace_file(const char* name, const char* data, size_t size);
