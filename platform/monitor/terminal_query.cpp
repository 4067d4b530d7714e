// Asking the terminal what it can show, and reading its answers.
#include "platform/monitor/terminal_query.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <vector>

#include "platform/monitor/chafa_library.h"
#include "platform/monitor/raw_terminal.h"
#include "platform/tty/reply_scanner.h"
#include "platform/tty/terminal_clues.h"

const char terminal_questions[] =
    "\033_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\033\\"  // kitty: a one-pixel image, not kept
    "\033[?2;4;0S"                                 // the largest sixel picture the terminal takes
    "\033[16t"                                     // a cell in pixels
    "\033[14t"                                     // the text area in pixels
    "\033[c";                                      // device attributes

namespace {

// An answer to one of the questions, taken into a; false for any other
// reply (a key, which stays typed).
bool take_answer(const TerminalReply& r, TerminalAnswers& a)
{
    if (r.kind == '_') {
        if (r.params.rfind("Gi=31", 0) != 0)
            return false;
        a.kitty = a.kitty || r.params.find(";OK") != std::string::npos;
        return true;
    }
    if (r.kind != '[' || !r.intermediates.empty())
        return false;
    const bool private_mode = r.leader == '?';
    std::vector<int> n = reply_numbers(r.params);
    if (r.final == 'c' && private_mode) {
        a.finished = true;
        for (size_t i = 1; i < n.size(); ++i)
            if (n[i] == 4)
                a.sixel = true;
    } else if (r.final == 'S' && private_mode) {
        if (n.size() >= 4 && n[0] == 2 && n[1] == 0) {
            a.sixel_width = n[2];
            a.sixel_height = n[3];
        }
    } else if (r.final == 't' && r.leader == 0 && n.size() >= 3 && (n[0] == 6 || n[0] == 4)) {
        (n[0] == 6 ? a.cell_height : a.text_height) = n[1];
        (n[0] == 6 ? a.cell_width : a.text_width) = n[2];
    } else {
        return false;
    }
    return true;
}

}  // namespace

TerminalAnswers parse_terminal_answers(const std::string& bytes, std::string& typed)
{
    TerminalAnswers a;
    typed.clear();
    size_t rest = scan_replies(bytes, typed, [&](const TerminalReply& r) { return take_answer(r, a); });
    // An answer cut short is dropped; Escape alone at the end was a key.
    if (bytes.size() - rest == 1)
        typed += bytes[rest];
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

bool answers_from_names(char** envp, bool has_pixel_size, TerminalAnswers& answers)
{
    TerminalClues clues = terminal_clues(envp);
    answers = {};
    if (clues.plain) {
        answers.finished = true;  // nothing asked, nothing but text
        return true;
    }
    // A picture needs the cell's size: from the terminal's size in pixels.
    if (clues.kitty_graphics == Clue::yes && has_pixel_size) {
        answers.kitty = answers.finished = true;
        return true;
    }
    if (clues.kitty_graphics == Clue::no && clues.sixel == Clue::yes && has_pixel_size) {
        answers.sixel = answers.finished = true;
        return true;
    }
    if (clues.kitty_graphics == Clue::no && clues.sixel == Clue::no) {
        answers.finished = true;  // symbols
        return true;
    }
    return false;
}

TerminalAnswers ask_terminal_answers(char** envp)
{
    winsize ws{};
    bool pixels = ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_xpixel > 0 && ws.ws_ypixel > 0;
    TerminalAnswers answers;
    if (answers_from_names(envp, pixels, answers))
        return answers;
    // tmux keeps an APC string it does not know as the pane's title, and
    // passes no images anyway: there the kitty question (the first) is left out.
    std::string questions = terminal_questions;
    if (terminal_clues(envp).tmux)
        questions.erase(0, questions.find("\033["));
    std::string typed;
    std::string bytes = raw_terminal_ask(questions.c_str(), terminal_answer_ms, [](const std::string& got) {
        std::string keys;
        return parse_terminal_answers(got, keys).finished;
    });
    answers = parse_terminal_answers(bytes, typed);
    raw_terminal_keep(typed);
    return answers;
}
