// The Edit titles menu: every text of the chart, one prompt at a time.
#include "chart/shell/title_editor.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "chart/document/title_text.h"
#include "chart/screen/keys.h"
#include "chart/screen/window.h"
#include "chart/shell/answers.h"
#include "chart/shell/menu_windows.h"
#include "chart/shell/prompt.h"

const char* const edit_titles_menu_text =
    "1. Edit TITLE's       2. Edit TITLEC\n3. Edit TITLEV        4. Edit first TITLEG\n"
    "5. Edit TITLEG's      6. Edit row titles\n7. Edit TITLEF's\n\nENTER Finished";

namespace {

constexpr int TEXT_PROMPT_LENGTH = 80;

// Only characters that a saved file gives back unchanged go into a title: a
// backslash, for one, would join the next line of the file onto it.
bool title_takes(unsigned char c, int) { return title_byte_saves(c); }
// A floating title cannot begin with a blank (nor be only blanks).
bool float_title_takes(unsigned char c, int position) { return float_title_byte_saves(c, position); }

// Copies at most capacity characters of text into field (capacity + 1 bytes).
void store_text(char* field, int capacity, const char* text)
{
    copy_text(field, static_cast<size_t>(capacity) + 1, text);
}

void load_default(char* answer, const char* text)
{
    copy_text(answer, PROMPT_TEXT_MAX + 1, text);
}

// Prompts on one of the document's fixed text fields; Escape keeps it.
void edit_text_field(const char* prompt, char* field, int capacity)
{
    char answer[ANSWER_SIZE];
    load_default(answer, field);
    if (prompt_input(prompt, answer, TEXT_PROMPT_LENGTH, title_takes)) store_text(field, capacity, answer);
}

// A data file fills the first line first, so an emptied first line takes
// the second one's text: the chart shows what a saved file will give back.
void edit_graph_title()
{
    edit_text_field("Enter first title line:", doc.title[0], TITLE_CHARS);
    if (doc.title[0][0] != '\0') {
        edit_text_field("Enter second title line:", doc.title[1], TITLE_CHARS);
        return;
    }
    store_text(doc.title[0], TITLE_CHARS, doc.title[1]);
    doc.title[1][0] = '\0';
}

void edit_titlec() { edit_text_field("Enter new TITLEC:", doc.titlec, TITLE_CHARS); }
void edit_titlev() { edit_text_field("Enter new TITLEV:", doc.titlev, TITLE_CHARS + 1); }
void edit_titleg() { edit_text_field("Enter new first TITLEG:", doc.titleg, TITLE_CHARS); }

// Walks a table of heap titles: an emptied title is released (or, where
// keep_empty, kept as an empty text), any other answer stored in storage of
// its own length. Escape ends the walk.
void walk_titles(const char* prompt, char** titles, int count, bool keep_empty)
{
    if (count > 100) count = 100;
    for (int i = 0; i < count; ++i) {
        char answer[ANSWER_SIZE];
        load_default(answer, titles[i]);
        if (!prompt_input(prompt, answer, TEXT_PROMPT_LENGTH, title_takes)) return;
        if (answer[0] == '\0' && !keep_empty) {
            clear_title(titles[i]);
            continue;
        }
        set_owned_title(titles[i], answer);
    }
}

// An emptied column title stays an empty text: the data file has no way to
// say that a column has no title (it reads back as an empty one), and the
// key draws the two differently.
void walk_column_titles()
{
    walk_titles("Enter next TITLEG (ESC to break out):", doc.table.column_titles, doc.table.ncols, true);
}

void walk_row_titles()
{
    walk_titles("Enter next row title (ESC to break out):", doc.table.row_titles, doc.table.nrows, false);
}

// Existing floating titles first (emptied ones are removed, Escape skips the
// rest), then new ones until an empty or cancelled answer.
void walk_float_titles()
{
    for (int i = 0; i < doc.nfloat_titles;) {
        char answer[ANSWER_SIZE];
        load_default(answer, doc.float_titles[i].text);
        if (!prompt_input("Enter next TITLEF (ESC to break out):", answer, TEXT_PROMPT_LENGTH,
                          float_title_takes))
            break;
        if (answer[0] == '\0') {
            remove_float_title(i);
            continue;
        }
        store_text(doc.float_titles[i].text, TITLE_CHARS, answer);
        edit_float_position(doc.float_titles[i], false);
        ++i;
    }
    for (;;) {
        char answer[ANSWER_SIZE] = "";
        if (!prompt_input("Enter new TITLEF:", answer, TEXT_PROMPT_LENGTH, float_title_takes) ||
            answer[0] == '\0')
            return;
        if (doc.nfloat_titles >= MAX_LIST_ENTRIES) {
            bad_value_message();
            return;
        }
        FloatTitle title{};
        store_text(title.text, TITLE_CHARS, answer);
        edit_float_position(title, true);
        add_float_title(title);
    }
}

struct EditChoice {
    int key;
    void (*edit)();
};

const EditChoice edit_choices[] = {
    {'1', edit_graph_title},   {'2', edit_titlec},     {'3', edit_titlev},
    {'4', edit_titleg},        {'5', walk_column_titles}, {'6', walk_row_titles},
    {'7', walk_float_titles},
};

}  // namespace

void edit_titles_menu()
{
    open_window(edit_titles_window);
    for (;;) {
        int key = get_key();
        if (key == '\r' || key == 27) break;
        for (const EditChoice& choice : edit_choices) {
            if (choice.key == key) choice.edit();
        }
    }
    close_window(edit_titles_window);
}

// Only a valid position leaves: after a refusal the prompt comes again with
// the stored position (or, for a new title, nothing) as its default.
void edit_float_position(FloatTitle& title, bool is_new)
{
    for (;;) {
        char text[ANSWER_SIZE] = "";
        if (!is_new) {
            char x[FORMAT_NUMBER_SIZE], y[FORMAT_NUMBER_SIZE];
            std::snprintf(text, sizeof text, "%s,%s,%d", format_number(x, title.x, 3),
                          format_number(y, title.y, 3), title.rotation);
            text[PROMPT_TEXT_MAX] = '\0';
        }
        prompt_input("Enter X, Y, rotation", text, 60);
        float px = 0, py = 0;
        int16_t rotation = 0;
        if (read_float_position(text, px, py, rotation)) {
            title.x = px;
            title.y = py;
            title.rotation = rotation;
            return;
        }
        bad_value_message();
    }
}
