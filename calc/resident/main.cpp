// Entry point of the calculator.
#include "calc/resident/command_line.h"

int main(int argc, char** argv)
{
    return corbisal_main(argc, argv);
}
