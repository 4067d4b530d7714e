// Fuzzes the reading of a terminal's answers: any bytes, as a terminal (or
// a user typing meanwhile) might send them, are read without fault; no more
// keys come out than bytes went in, and the choice made is one of the three.
#include "platform/monitor/terminal_query.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::string bytes(reinterpret_cast<const char *>(data), size);
    std::string typed;
    TerminalAnswers a = parse_terminal_answers(bytes, typed);
    if (typed.size() > bytes.size())
        std::abort();
    if (a.finished) {
        char term[] = "TERM=dumb";
        char *env[] = {term, nullptr};
        TerminalGraphics g = choose_terminal_graphics(a, env);
        if (g != TerminalGraphics::kitty && g != TerminalGraphics::sixel &&
            g != TerminalGraphics::symbols)
            std::abort();
    }
    return 0;
}
