// The prompts the Key and Files menus ask: key position, shading, file names.
#include <cstdio>
#include <cstring>

#include "chart/document/writer.h"
#include "chart/export/save_msp.h"
#include "chart/screen/beep.h"
#include "chart/shell/answers.h"
#include "chart/shell/menus.h"
#include "chart/shell/saving.h"

namespace {

// Asks until the answer is a number from lo to hi. Escape does not cancel:
// the text shown is read as the answer. After a bad value the text last typed
// is offered again.
void ask_setting(const char* prompt, int16_t& setting, int lo, int hi)
{
    char text[ANSWER_SIZE];
    std::snprintf(text, sizeof text, "%d", setting);
    for (;;) {
        prompt_input(prompt, text, 3);
        int16_t value = 0;
        if (read_setting(text, lo, hi, value)) {
            setting = value;
            return;
        }
        bad_value_message();
    }
}

}  // namespace

void ask_key_position()
{
    ask_setting("Enter new position (1-5)", doc.keypos, 1, 5);
}

void ask_shading()
{
    ask_setting("Enter new shading (1-10, or 0 for all different)", doc.shade, 0, 10);
}

// The picture is taken with every menu closed, so it shows only the chart and
// its key; the windows come back afterwards.
void save_picture_file()
{
    char name[FILE_NAME_CHARS + 1] = "";
    if (!prompt_file_name("Enter MSP file name:", name)) return;
    close_window(files_window);
    bool main_menu_was_open = main_menu_window.is_open;
    if (main_menu_was_open) close_window(main_menu_window);
    save_picture(name);
    if (main_menu_was_open) open_window(main_menu_window);
    open_window(files_window);
}

void save_text_file()
{
    char name[FILE_NAME_CHARS + 1];
    copy_text(name, sizeof name, data_file_name);
    if (!prompt_file_name("Enter text file name:", name)) return;
    save_document(name);
}
