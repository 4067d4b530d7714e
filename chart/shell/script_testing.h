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
#include "chart/shell/display.h"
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
        set_up_menu_windows();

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
