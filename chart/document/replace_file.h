// Saving a file so that a failed save never destroys the old one: the text
// goes to a temporary file beside the target, which is renamed over it only
// when complete.
#pragma once

#include <cstddef>

// Writes size bytes of data as the file name. 1 on success; 0 on failure,
// with the old file (if any) untouched and no temporary file left behind.
// A symbolic link is followed: the file it names is replaced. A new file gets
// the usual permissions (0666 less the umask), a replaced one keeps its own.
int replace_file(const char* name, const char* data, size_t size);
