// The key source: the keystroke script while it lasts, then the keyboard.
#include "chart/screen/keys.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "chart/screen/fatal.h"
#include "chart/screen/window.h"
#include "platform/cli/visible_text.h"
#include "platform/graphics/graphics.h"
#include "platform/monitor/keyboard.h"

int script_active;
FILE* script_file;
int quit_status = 0;
void (*keys_ran_out)() = nullptr;

namespace {

char script_line[258];    // the line being read: 120 characters for keys, 256 for a file name
int script_pos;           // the next key's place in it
std::string script_name;  // what errors call the script

bool script_given;        // a script was named on the command line
bool line_cut;            // the last line read stopped before its '\n'
bool continues_cut_line;  // the last line read is the rest of a cut one
int lines_begun;          // physical lines of the script begun so far
int current_line;         // the one script_line began on

// With no keyboard and no script the program cannot go on: it ends as the
// Quit command does, saying why on standard error. When a script ran, that
// is the end of the run (the status of Quit); when there was none at all,
// nothing could be done, and the run fails with status 1.
[[noreturn]] void end_without_keyboard()
{
    if (keys_ran_out)
        keys_ran_out();
    graphics_term();
    std::fflush(stdout);
    std::fputs(script_given
                   ? "peltrane: the keystroke script ran out and no keyboard is available\n"
                   : "peltrane: no keystroke script and no keyboard is available\n",
               stderr);
    std::exit(script_given ? quit_status : 1);
}

// A line with nothing on it, not even a key, ends the script.
bool line_is_empty()
{
    // The '\n' that finishes a cut line is that line's Enter, not a blank line.
    return script_line[0] == '\0' || (script_line[0] == '\n' && !continues_cut_line);
}

// An empty line ends the script; lines with keys after it are never used,
// which a user would want to know.
void warn_of_unused_lines()
{
    int unused = 0;
    bool keys = false;
    for (int c; (c = std::getc(script_file)) != EOF;) {
        if (c == '\n') {
            unused += keys;
            keys = false;
        } else if (c != '\r') {
            keys = true;
        }
    }
    unused += keys;
    if (unused > 0)
        std::fprintf(stderr,
                     "peltrane: the keystroke script ends at line %d; %d line%s after it %s not used\n",
                     current_line, unused, unused == 1 ? "" : "s", unused == 1 ? "is" : "are");
}

// A NUL byte is no keystroke: the script is no text file. The script ends
// first, so that the error's wait for a key reads nothing more of it.
[[noreturn]] void nul_in_script()
{
    std::string message = visible_text(script_name) + ":" + std::to_string(current_line) +
                          ": NUL byte in the keystroke script: a script is text";
    end_script();
    graphics_fatal_error(message.c_str());
}

// Reads the next line of the script into script_line (at most limit
// characters with its '\n'; the rest of a longer line is read as the next
// one; a CR before the '\n' is dropped). 0 when nothing can be read.
int read_script_line(int limit)
{
    continues_cut_line = line_cut;
    if (!line_cut)
        current_line = ++lines_begun;
    if (limit > static_cast<int>(sizeof script_line) - 1)
        limit = static_cast<int>(sizeof script_line) - 1;
    int n = 0;
    while (n < limit) {
        int c = std::getc(script_file);
        if (c == EOF)
            break;
        if (c == '\0')
            nul_in_script();
        if (c == '\r') {
            int next = std::getc(script_file);
            if (next == '\n')
                c = '\n';
            else if (next != EOF)
                std::ungetc(next, script_file);
        }
        script_line[n++] = static_cast<char>(c);
        if (c == '\n')
            break;
    }
    script_line[n] = '\0';
    if (n == 0 || std::ferror(script_file)) {
        script_line[0] = '\0';
        line_cut = false;
        return 0;
    }
    line_cut = script_line[n - 1] != '\n';
    return 1;
}

// Skips what is left of a physical line of which only a part was read.
void skip_rest_of_script_line()
{
    if (!line_cut)
        return;
    int c;
    while ((c = std::getc(script_file)) != EOF && c != '\n')
        if (c == '\0')
            nul_in_script();
    line_cut = false;
}

}  // namespace

void start_script(FILE* file, const char* name)
{
    script_name = name;
    script_file = file;
    script_active = 1;
    script_given = true;
    script_line[0] = '\0';
    script_pos = 0;
    line_cut = false;
    continues_cut_line = false;
    lines_begun = 0;
    current_line = 0;
}

void end_script()
{
    if (script_file)
        std::fclose(script_file);
    script_file = nullptr;
    script_active = 0;
    script_line[0] = '\0';
    script_pos = 0;
}

int script_key()
{
    if (!script_active)
        return KEY_NONE;
    if (script_line[script_pos] == '\0') {
        script_pos = 0;
        if (!read_script_line(SCRIPT_LINE_CHARS)) {
            end_script();
            return KEY_NONE;
        }
        if (line_is_empty()) {
            warn_of_unused_lines();
            end_script();
            return KEY_NONE;
        }
    }
    return script_notation_key(script_line[script_pos++]);
}

int script_notation_key(char c)
{
    if (c == '\n' || c == '_')
        return KEY_ENTER;
    if (c == '^')
        return KEY_ESCAPE;
    return static_cast<signed char>(c);
}

ScriptAnswer script_answer(int limit)
{
    ScriptAnswer answer;
    if (!script_active)
        return answer;
    skip_rest_of_script_line();
    if (!read_script_line(limit)) {
        end_script();
        return answer;
    }
    answer.line = current_line;
    script_pos = static_cast<int>(std::strlen(script_line));   // the next key is on the next line
    const int first = script_line[0] == '\0' ? KEY_ENTER : script_notation_key(script_line[0]);
    if (first == KEY_ESCAPE) {
        answer.kind = ScriptAnswer::CANCEL;
    } else if (first == KEY_ENTER) {
        answer.kind = ScriptAnswer::DEFAULT;
    } else {
        answer.kind = ScriptAnswer::TEXT;
        answer.text.assign(script_line, std::strcspn(script_line, "\n"));
    }
    return answer;
}

int get_key()
{
    int key = script_key();
    if (key != KEY_NONE)
        return key;
    draw_pending_screen();   // the user is about to look at it
    key = keyboard_wait_key();
    if (key == KEY_NONE)
        end_without_keyboard();
    return static_cast<signed char>(key);
}
