// Entry point of the MSP printing utility.
#include <cstdio>

int main()
{
    std::puts("tasselin: not built yet");
    return 0;
}
