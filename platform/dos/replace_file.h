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

// Creates the temporary file for binary writing; false when it cannot be.
// A symbolic link is followed (the file it names is replaced); a directory or
// device is never replaced.
bool begin_replace(const char* target, PendingFile& pending);
// Flushes, syncs, closes and renames over the target; false (and the
// temporary file removed, the target untouched) when any of that fails. A new
// file gets the usual permissions (0666 less the umask), a replaced one keeps
// its own. Bytes that can be made again may skip the sync to disk
// (sync_to_disk false): the rename still never shows a part-written file.
bool commit_replace(PendingFile& pending, bool sync_to_disk = true);
// Closes and removes the temporary file; the target stays as it was.
void abandon_replace(PendingFile& pending);

// All of it at once for bytes already in memory: 1 on success, 0 on failure.
int replace_file(const char* name, const char* data, size_t size);
