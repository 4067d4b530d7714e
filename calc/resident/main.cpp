// Entry point of the calculator.
#include <cstdio>

int main()
{
    std::puts("corbisal: not built yet");
    return 0;
}
