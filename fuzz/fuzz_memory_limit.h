// The memory a fuzz target may take, set from the target itself so that every
// run of it (the corpus replay in CI as well) keeps to it: an input of a few
// kilobytes must never cost the machine's memory. A limit given on the
// command line wins, being read later.
#pragma once

#include <string>
#include <vector>

inline void limit_fuzz_memory(int* argc, char*** argv, const char* rss_mb, const char* malloc_mb)
{
    static std::vector<std::string> flags;
    static std::vector<char*> args;
    flags = {std::string("-rss_limit_mb=") + rss_mb, std::string("-malloc_limit_mb=") + malloc_mb};
    args.assign(*argv, *argv + *argc);
    // after the program's name, before the flags and corpora given
    args.insert(args.begin() + 1, {flags[0].data(), flags[1].data()});
    args.push_back(nullptr);
    *argc = int(args.size() - 1);
    *argv = args.data();
}
