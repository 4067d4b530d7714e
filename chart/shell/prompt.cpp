// The one-line text input of the chart program: typed with a block cursor,
// or answered by the keystroke script one whole line at a time; and the
// bad value message.
#include "chart/shell/prompt.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/dos/cp437_text.h"
#include "chart/screen/beep.h"
#include "chart/screen/keys.h"
#include "chart/screen/window.h"
#include "platform/cli/visible_text.h"

namespace {

constexpr int EDIT_CHARS = FILE_NAME_CHARS + 1;   // the edit buffer, with its NUL

int cursor_x, cursor_y;
bool cursor_shown;

int cell_width() { return char_box.x2 - char_box.x1 + 1; }
int cell_height() { return char_box.y2 - char_box.y1 + 1; }

GBox cursor_cell()
{
    return GBox{static_cast<int16_t>(cursor_x), static_cast<int16_t>(cursor_y),
                static_cast<int16_t>(cursor_x + cell_width()),
                static_cast<int16_t>(cursor_y + cell_height())};
}

void flip_cursor() { fill_box(colour_table[7], MODE_XOR, -1, cursor_cell()); }

void show_cursor()
{
    if (!cursor_shown)
        flip_cursor();
    cursor_shown = true;
}

void hide_cursor()
{
    if (cursor_shown)
        flip_cursor();
    cursor_shown = false;
}

void erase_cell() { fill_box(colour_table[0], MODE_REPLACE, -1, cursor_cell()); }

void draw_answer(const ScreenWindow& w, int x, int y, const char* text)
{
    draw_pending_screen();
    draw_string(colour_table[7], MODE_REPLACE, -1, 0, x, y, text, w.box);
}

// A typed key: printable ASCII; in a text prompt (one with takes) also the
// code page 437 characters above it, which UTF-8 keys arrive as, when takes
// has them. get_key gives those as negative numbers (a signed char).
bool typed_key_taken(int key, PromptTakes takes, int position)
{
    if (key >= ' ' && key <= '~')
        return takes == nullptr || takes(static_cast<unsigned char>(key), position);
    return takes != nullptr && key >= -128 && key < 0 && takes(static_cast<unsigned char>(key), position);
}

// Drops the characters of a script's answer that the prompt does not take,
// with a beep for each, as if they had been typed.
void drop_refused(char* edit, PromptTakes takes)
{
    int kept = 0;
    for (int i = 0; edit[i] != '\0'; ++i) {
        if (takes(static_cast<unsigned char>(edit[i]), kept))
            edit[kept++] = edit[i];
        else
            beep();
    }
    edit[kept] = '\0';
}

// The text shown in the field: all of it, or for a file name longer than
// the field its end, so that the cursor stays in the window.
const char* shown_part(const char* edit, int length, int field, bool scrolls)
{
    return scrolls && length >= field ? edit + (length - field + 1) : edit;
}

// A file name's field is drawn again whole after each key.
void redraw_field(const ScreenWindow& w, int x, int y, const char* edit, int length, int field)
{
    fill_box(colour_table[0], MODE_REPLACE, -1,
             GBox{static_cast<int16_t>(x), static_cast<int16_t>(y),
                  static_cast<int16_t>(x + field * cell_width() - 1),
                  static_cast<int16_t>(y + cell_height() - 1)});
    const char* shown = shown_part(edit, length, field, true);
    draw_answer(w, x, y, shown);
    cursor_x = x + static_cast<int>(std::strlen(shown)) * cell_width();
}

// A control character has no place in a file name: typed, it is refused
// key by key; in a script's answer the whole name is.
bool has_control_character(const std::string& text)
{
    for (char c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            return true;
    return false;
}

// The script's answer: one whole line (of at most read_limit characters with
// its line end; the rest of a longer line is the script's next line). -1 when
// the script has ended and the keyboard has to answer instead.
int answer_from_script(ScreenWindow& w, int x, int y, char* edit, int max_length, int read_limit,
                       int field, bool file_name, PromptTakes takes)
{
    ScriptAnswer answer = script_answer(read_limit);
    if (answer.kind == ScriptAnswer::ENDED)
        return -1;
    if (answer.kind == ScriptAnswer::TEXT && file_name && has_control_character(answer.text)) {
        beep();
        std::fprintf(stderr, "peltrane: keystroke script line %d: a file name holds control characters: %s\n",
                     answer.line, visible_text(answer.text).c_str());
        answer.kind = ScriptAnswer::CANCEL;
    }
    if (answer.kind == ScriptAnswer::CANCEL) {
        draw_answer(w, x, y, shown_part(edit, static_cast<int>(std::strlen(edit)), field, file_name));
        close_window(w);
        return 0;
    }
    if (answer.kind == ScriptAnswer::TEXT) {
        std::string& text = answer.text;
        if (takes != nullptr && !is_ascii(text) && is_utf8(text))
            text = cp437_from_utf8(text);   // as UTF-8 keys arrive: one byte a character
        const int length = static_cast<int>(text.size());
        if (length > max_length)
            std::fprintf(stderr,
                         "peltrane: keystroke script line %d: the answer has %d characters, "
                         "the prompt takes %d: cut to \"%s\"\n",
                         answer.line, length, max_length,
                         visible_text(std::string_view(text).substr(0, static_cast<size_t>(max_length))).c_str());
        const int kept = length < max_length ? length : max_length;
        std::memcpy(edit, text.data(), static_cast<size_t>(kept));
        edit[kept] = '\0';
        if (takes != nullptr)
            drop_refused(edit, takes);
    }
    draw_answer(w, x, y, shown_part(edit, static_cast<int>(std::strlen(edit)), field, file_name));
    close_window(w);
    return 1;
}

// The prompt: its window, the answer typed or from the script. A file name
// takes up to FILE_NAME_CHARS, its field scrolling within the window; any
// other answer at most what the window holds.
int ask(const char* prompt, char* text, int max_length, bool file_name, PromptTakes takes)
{
    char edit[EDIT_CHARS];
    std::strncpy(edit, text, EDIT_CHARS - 1);
    edit[EDIT_CHARS - 1] = '\0';

    ScreenWindow w{};
    set_window_geometry(w, 5, 10, 70, 4, prompt);
    open_window(w);
    const int field = w.width - 2;
    if (!file_name && max_length > field)
        max_length = field;
    if (max_length > EDIT_CHARS - 1)
        max_length = EDIT_CHARS - 1;
    if (max_length < 0)
        max_length = 0;
    int x = w.box.x1 + char_box.x2 + 1;
    int y = w.box.y1 + char_box.y2 + 1;

    if (script_active) {
        int result = answer_from_script(w, x, y, edit, max_length,
                                        file_name ? SCRIPT_PATH_CHARS : SCRIPT_LINE_CHARS, field,
                                        file_name, takes);
        if (result >= 0) {
            if (result == 1)
                std::strcpy(text, edit);
            return result;
        }
    }

    int length = static_cast<int>(std::strlen(edit));
    cursor_y = y;
    if (file_name) {
        redraw_field(w, x, y, edit, length, field);
    } else {
        draw_answer(w, x, y, edit);
        cursor_x = x + length * cell_width();
    }
    for (;;) {
        show_cursor();
        int key = get_key();
        hide_cursor();
        if (key == KEY_ESCAPE) {
            close_window(w);
            return 0;
        }
        if (key == KEY_ENTER) {
            edit[length] = '\0';
            close_window(w);
            std::strcpy(text, edit);
            return 1;
        }
        if (key == KEY_BACKSPACE) {
            if (length == 0) {
                beep();
                continue;
            }
            edit[--length] = '\0';
            if (file_name) {
                redraw_field(w, x, y, edit, length, field);
            } else {
                cursor_x -= cell_width();
                erase_cell();
            }
        } else if (typed_key_taken(key, takes, length) && length < max_length) {
            edit[length++] = static_cast<char>(key);
            edit[length] = '\0';
            if (file_name) {
                redraw_field(w, x, y, edit, length, field);
            } else {
                draw_char(colour_table[7], MODE_REPLACE, -1, 0, cursor_x, cursor_y,
                          static_cast<unsigned char>(key), w.box);
                cursor_x += cell_width();
            }
        } else {
            beep();
        }
    }
}

}  // namespace

int prompt_input(const char* prompt, char* text, int max_length, PromptTakes takes)
{
    return ask(prompt, text, max_length, false, takes);
}

int prompt_file_name(const char* prompt, char* text)
{
    return ask(prompt, text, FILE_NAME_CHARS, true, nullptr);
}

int bad_value_message()
{
    beep();
    ScreenWindow w{};
    set_window_geometry(w, 18, 16, 39, 2, "Bad value, press any key to continue");
    open_window(w);
    get_key();
    close_window(w);
    return 0;
}
