// The key source: the keystroke script while it lasts, then the keyboard.
#include "chart/screen/keys.h"

#include <cstdlib>
#include <cstring>

#include "platform/graphics/graphics.h"
#include "platform/graphics/keyboard.h"

int script_active;
FILE* script_file;
char script_line[122];
int script_pos;

namespace {

bool script_given;        // a script was named on the command line
bool line_cut;            // the last line read stopped before its '\n'
bool continues_cut_line;  // the last line read is the rest of a cut one

// With no keyboard and no script the program cannot go on: it ends as the
// Quit command does, saying why on standard error.
[[noreturn]] void end_without_keyboard()
{
    graphics_term();
    std::fflush(stdout);
    std::fputs(script_given
                   ? "peltrane: the keystroke script ran out and no keyboard is available\n"
                   : "peltrane: no keystroke script and no keyboard is available\n",
               stderr);
    std::exit(0);
}

// A line with nothing on it, not even a key, ends the script.
bool line_is_empty()
{
    // The '\n' that finishes a cut line is that line's Enter, not a blank line.
    return script_line[0] == '\0' || (script_line[0] == '\n' && !continues_cut_line);
}

}  // namespace

void start_script(FILE* file)
{
    script_file = file;
    script_active = 1;
    script_given = true;
    script_line[0] = '\0';
    script_pos = 0;
    line_cut = false;
    continues_cut_line = false;
}

int read_script_line()
{
    continues_cut_line = line_cut;
    int n = 0;
    while (n < SCRIPT_LINE_CHARS) {
        int c = std::getc(script_file);
        if (c == EOF)
            break;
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

void skip_rest_of_script_line()
{
    if (!line_cut)
        return;
    int c;
    while ((c = std::getc(script_file)) != EOF && c != '\n') {
    }
    line_cut = false;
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
        if (!read_script_line() || line_is_empty()) {
            end_script();
            return KEY_NONE;
        }
    }
    char c = script_line[script_pos++];
    if (c == '\n' || c == '_')
        return KEY_ENTER;
    if (c == '^')
        return KEY_ESCAPE;
    return static_cast<signed char>(c);
}

int get_key()
{
    int key = script_key();
    if (key != KEY_NONE)
        return key;
    key = keyboard_wait_key();
    if (key == KEY_NONE)
        end_without_keyboard();
    return static_cast<signed char>(key);
}
