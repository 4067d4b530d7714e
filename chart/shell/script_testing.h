// Test fixture for the dialogs: a document with a small table, the menu
// windows set up offscreen, and the keys given as a keystroke script.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "chart/document/document.h"
#include "chart/document/document_testing.h"
#include "chart/screen/keys.h"
#include "chart/screen/window.h"
#include "chart/shell/menu_windows.h"
#include "chart/shell/menus.h"
#include "chart/shell/title_editor.h"
#include "platform/graphics/graphics.h"
#include "platform/monitor/keyboard.h"

namespace script_testing {

// A dialog that asks for more keys than its script holds would end the test
// program as Quit does, with status 0; this turns that into a failure.
inline bool in_dialog = false;
inline void fail_if_in_dialog()
{
    if (in_dialog) {
        std::fputs("the dialog wanted more keys than the script gave\n", stderr);
        std::_Exit(1);
    }
}

}  // namespace script_testing

class ScriptTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        forget_pending_screen();
        static bool registered = false;
        if (!registered) std::atexit(script_testing::fail_if_in_dialog);
        registered = true;
        setenv("FG_DISPLAY", "VGA12", 1);
        ASSERT_TRUE(graphics_init());
        struct Place { ScreenWindow* w; int col, row, width, height; const char* text; };
        const Place places[] = {
            {&main_menu_window, 10, 0, 60, 6, "main"},
            {&data_window, 29, 10, 23, 6, data_menu_text},
            {&titles_window, 15, 8, 51, 6, titles_menu_text},
            {&key_menu_window, 22, 7, 38, 5, key_menu_text},
            {&edit_titles_window, 17, 8, 46, 7, edit_titles_menu_text},
            {&axes_window, 19, 7, 42, 7, axes_menu_text},
            {&regression_window, 21, 8, 40, 5, regression_menu_text},
            {&files_window, 18, 10, 44, 5, files_menu_text},
        };
        for (const Place& p : places) set_window_geometry(*p.w, p.col, p.row, p.width, p.height, p.text);

        reset_document();
        doc.layout = LAYOUT_GRC;
        doc.chart_kind = KIND_BAR;
        const char* columns[] = {"North", "South", "East"};
        for (int c = 0; c < 3; ++c) doc.table.column_titles[c] = heap_text(columns[c]);
        doc.table.ncols = 3;
        const char* rows[] = {"1990", "1991"};
        for (int r = 0; r < 2; ++r) {
            doc.table.rows[r] = static_cast<float*>(std::malloc(3 * sizeof(float)));
            for (int c = 0; c < 3; ++c) doc.table.rows[r][c] = static_cast<float>(r * 3 + c + 1);
            doc.table.row_titles[r] = heap_text(rows[r]);
        }
        doc.table.nrows = 2;
        doc.minx = 0; doc.maxx = 8; doc.xinc = 1;
        doc.miny = 0; doc.maxy = 10; doc.yinc = 1;
    }

    void TearDown() override
    {
        keyboard_fake(nullptr, 0);
        if (script_active) end_script();
        reset_document();
    }

    // Runs the dialog with the script's keys, then the typed keys (from the
    // keyboard, once the script has ended); every key must be used.
    void run(void (*dialog)(), const char* script, const char* typed = "")
    {
        FILE* f = std::tmpfile();
        ASSERT_NE(f, nullptr);
        std::fputs(script, f);
        std::rewind(f);
        start_script(f);
        keyboard_fake(typed, static_cast<int>(std::strlen(typed)));
        script_testing::in_dialog = true;
        dialog();
        script_testing::in_dialog = false;
        EXPECT_FALSE(open_windows()) << "a window was left open";
        EXPECT_EQ(script_key(), KEY_NONE) << "the dialog ended before its script";
    }

    static bool open_windows()
    {
        const ScreenWindow* menus[] = {&data_window, &titles_window, &key_menu_window,
                                       &edit_titles_window, &axes_window, &regression_window,
                                       &files_window};
        for (const ScreenWindow* w : menus) if (w->is_open) return true;
        return false;
    }
};
