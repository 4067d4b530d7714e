// The floor for start-up: a C++ program that does nothing but keep its
// arguments as strings, built and linked as the suite's programs are (the
// shared C++ runtime, the same hardening flags), at -O2.
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    const std::vector<std::string> arguments(argv, argv + argc);
    return arguments.size() > 1000 ? 1 : 0;
}
