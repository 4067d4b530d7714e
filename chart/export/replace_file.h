// Writing a file in place of another only once it is complete: the bytes go
// to a temporary file beside the target, renamed over it at the end.
#pragma once

#include <cstdio>
#include <string>

struct PendingFile {
    std::string target;
    std::string temporary;
    FILE* file = nullptr;
};

// Creates the temporary file for binary writing; false when it cannot be.
bool begin_replace(const char* target, PendingFile& pending);
// Flushes, closes and renames over the target; false (and the temporary file
// removed, the target untouched) when any of that fails.
bool commit_replace(PendingFile& pending);
// Closes and removes the temporary file; the target stays as it was.
void abandon_replace(PendingFile& pending);
