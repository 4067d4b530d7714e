// Entry point of the chart program.
#include <cstdio>

int main()
{
    std::puts("peltrane: not built yet");
    return 0;
}
