// Asking the terminal what it can show, and reading its answers.
#include "platform/monitor/terminal_query.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/monitor/chafa_library.h"

const char terminal_questions[] =
    "\033_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\033\\"  // kitty: a one-pixel image, not kept
    "\033[?2;4;0S"                                 // the largest sixel picture the terminal takes
    "\033[16t"                                     // a cell in pixels
    "\033[14t"                                     // the text area in pixels
    "\033[c";                                      // device attributes

namespace {

std::vector<int> numbers(const std::string& text)
{
    std::vector<int> out;
    const char* s = text.c_str();
    while (*s) {
        out.push_back(static_cast<int>(std::strtol(s, const_cast<char**>(&s), 10)));
        while (*s && *s != ';')
            ++s;
        if (*s == ';')
            ++s;
    }
    return out;
}

void read_control(char final, const std::string& params, TerminalAnswers& a)
{
    const bool private_mode = !params.empty() && params[0] == '?';
    std::vector<int> n = numbers(private_mode ? params.substr(1) : params);
    if (final == 'c' && private_mode) {
        a.finished = true;
        for (size_t i = 1; i < n.size(); ++i)
            if (n[i] == 4)
                a.sixel = true;
    } else if (final == 'S' && private_mode && n.size() >= 4 && n[0] == 2 && n[1] == 0) {
        a.sixel_width = n[2];
        a.sixel_height = n[3];
    } else if (final == 't' && n.size() >= 3 && n[0] == 6) {
        a.cell_height = n[1];
        a.cell_width = n[2];
    } else if (final == 't' && n.size() >= 3 && n[0] == 4) {
        a.text_height = n[1];
        a.text_width = n[2];
    }
}

}  // namespace

TerminalAnswers parse_terminal_answers(const std::string& bytes, std::string& typed)
{
    TerminalAnswers a;
    typed.clear();
    size_t i = 0;
    while (i < bytes.size()) {
        if (bytes[i] != '\033' || i + 1 >= bytes.size()) {
            typed += bytes[i++];
            continue;
        }
        char kind = bytes[i + 1];
        if (kind == '[') {
            size_t j = i + 2;
            while (j < bytes.size() && !(bytes[j] >= 0x40 && bytes[j] <= 0x7E))
                ++j;
            if (j >= bytes.size())
                break;  // not all here yet
            read_control(bytes[j], bytes.substr(i + 2, j - i - 2), a);
            i = j + 1;
        } else if (kind == '_' || kind == 'P') {
            size_t end = bytes.find("\033\\", i + 2);
            if (end == std::string::npos)
                break;
            std::string body = bytes.substr(i + 2, end - i - 2);
            if (kind == '_' && body.rfind("Gi=31", 0) == 0 && body.find(";OK") != std::string::npos)
                a.kitty = true;
            i = end + 2;
        } else {
            typed += bytes[i++];  // Escape typed as a key
        }
    }
    return a;
}

TerminalGraphics choose_terminal_graphics(const TerminalAnswers& a, char** envp)
{
    if (a.kitty)
        return TerminalGraphics::kitty;
    if (a.sixel)
        return TerminalGraphics::sixel;
    if (a.finished)
        return TerminalGraphics::symbols;
    // No answer in time (a slow line, or a terminal that keeps quiet): chafa's
    // table of terminals knows what the names in the environment can show.
    ChafaTermInfo* info = chafa_library()->term_db_detect(chafa_library()->term_db_get_default(), envp);
    TerminalGraphics g = TerminalGraphics::symbols;
    if (chafa_library()->term_info_have_seq(info, CHAFA_TERM_SEQ_BEGIN_KITTY_IMMEDIATE_IMAGE_V1))
        g = TerminalGraphics::kitty;
    else if (chafa_library()->term_info_have_seq(info, CHAFA_TERM_SEQ_BEGIN_SIXELS))
        g = TerminalGraphics::sixel;
    chafa_library()->term_info_unref(info);
    return g;
}
