// The command menus and their dialogs, driven by keystroke scripts.
#include "chart/shell/menus.h"

#include <unistd.h>

#include <filesystem>
#include <string>

#include "chart/export/save_msp.h"
#include "chart/screen/beep.h"
#include "chart/shell/display.h"
#include "chart/shell/script_testing.h"

namespace {

using MenusTest = ScriptTest;

TEST_F(MenusTest, AxesTogglesChangeOnlyTheirSwitch)
{
    run(axes_menu, "11\n");
    EXPECT_EQ(doc.xaxis, 1);
    run(axes_menu, "1234569\n");
    EXPECT_EQ(doc.xaxis, 0);
    EXPECT_EQ(doc.yaxis, 0);
    EXPECT_EQ(doc.xticks, 0);
    EXPECT_EQ(doc.yticks, 0);
    EXPECT_EQ(doc.xscale, 1);
    EXPECT_EQ(doc.yscale, 1);
    doc.xaxis = 5;   // anything but 0 toggles to 0
    run(axes_menu, "1\n");
    EXPECT_EQ(doc.xaxis, 0);
}

TEST_F(MenusTest, TitlesAndRegressionToggles)
{
    run(titles_menu, "12345\n");
    EXPECT_EQ(doc.mainxtitle, 0);
    EXPECT_EQ(doc.ytitle, 0);
    EXPECT_EQ(doc.xtitles, 0);
    EXPECT_EQ(doc.maintitle, 0);
    EXPECT_EQ(doc.floattitles, 0);
    run(regression_menu, "123^\n");
    EXPECT_EQ(doc.yonx, 1);
    EXPECT_EQ(doc.xony, 1);
    EXPECT_EQ(doc.mean, 1);
}

// Enter and Escape do not leave the Data menu; only a choice does.
TEST_F(MenusTest, DataMenuEndsOnlyWithAChoice)
{
    run(data_menu, "_^x3");
    EXPECT_EQ(doc.layout, LAYOUT_GR);
    run(data_menu, "2");
    EXPECT_EQ(doc.layout, LAYOUT_GCR);
    run(data_menu, "4");
    EXPECT_EQ(doc.layout, LAYOUT_GC);
    run(data_menu, "1");
    EXPECT_EQ(doc.layout, LAYOUT_GRC);
}

TEST_F(MenusTest, XyEntryTakesValidPairsOnly)
{
    // Each refused pair waits for a key under the bad-value window (x).
    run(data_menu,
        "5\n1,2\n1,2,3\n1,2,-2\n1,2,0.5\nx\n1,4\nx\n0,1\nx\n1\nx\n"
        "abc\nx\n99999999999,1\nx\n1,2,1e99\nx\n3,1x\n_\n");
    EXPECT_EQ(doc.layout, LAYOUT_XY);
    ASSERT_EQ(doc.npairs, 4);
    const XyPair want[] = {{0, 1, -1.0f}, {0, 1, 3.0f}, {0, 1, -2.0f}, {2, 0, -1.0f}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(doc.xy_pairs[i].xcol, want[i].xcol) << i;
        EXPECT_EQ(doc.xy_pairs[i].ycol, want[i].ycol) << i;
        EXPECT_EQ(doc.xy_pairs[i].z, want[i].z) << i;
    }
}

// An empty or cancelled answer ends the entry only once a pair exists; a new
// entry starts with no pairs.
TEST_F(MenusTest, XyEntryNeedsOnePair)
{
    run(data_menu, "5\n_\n^\n2,3\n^\n");
    ASSERT_EQ(doc.npairs, 1);
    EXPECT_EQ(doc.xy_pairs[0].xcol, 1);
    EXPECT_EQ(doc.xy_pairs[0].ycol, 2);
    run(enter_xy_pairs, "3,3\n_\n");
    ASSERT_EQ(doc.npairs, 1);
    EXPECT_EQ(doc.xy_pairs[0].xcol, 2);
}

TEST_F(MenusTest, XyEntryWithNoColumnsEndsAtTheFirstEmptyAnswer)
{
    for (auto& t : doc.table.column_titles) { std::free(t); t = nullptr; }
    doc.table.ncols = 0;
    run(enter_xy_pairs, "1,1\nx\n_\n");
    EXPECT_EQ(doc.npairs, 0);
}

TEST_F(MenusTest, KeyPositionAsksUntilInRange)
{
    // 6 is refused and offered again (accepted unchanged by _, refused
    // again); 3x reads as 3.
    run(key_menu, "2\n6\nx\n_\nx\n3x\n_");
    EXPECT_EQ(doc.keypos, 3);
    // Escape does not cancel: the text shown is read.
    run(key_menu, "2\n^\n_");
    EXPECT_EQ(doc.keypos, 3);
    run(key_menu, "2\n\x7f\nx\n-1\nx\n99999999999\nx\n5\n1\n");
    EXPECT_EQ(doc.keypos, 5);
    EXPECT_EQ(doc.key, 0);
}

TEST_F(MenusTest, ShadingFromZeroToTen)
{
    run(key_menu, "3\n10\n_");
    EXPECT_EQ(doc.shade, 10);
    run(key_menu, "3\n-1\nx\n11\nx\n0\n_");
    EXPECT_EQ(doc.shade, 0);
}

// A position from a data file can be out of range: then Escape cannot leave.
TEST_F(MenusTest, KeyPositionFromFileOutOfRange)
{
    doc.keypos = 9;
    run(key_menu, "2\n^\nx\n4\n_");
    EXPECT_EQ(doc.keypos, 4);
}

TEST_F(MenusTest, RescaleAcceptsBothAxesOrNothing)
{
    run(axes_menu, "7\n0,100,0\nx\n");
    EXPECT_EQ(doc.maxx, 8);
    EXPECT_EQ(doc.xinc, 1);
    run(axes_menu, "7\n0,100,10\n^\n_");
    EXPECT_EQ(doc.maxx, 8);
    run(axes_menu, "7\n0,100,10\n5,1,1\nx\n");
    EXPECT_EQ(doc.maxx, 8);
    EXPECT_EQ(doc.maxy, 10);
    run(axes_menu, "7\n^\n_");
    EXPECT_EQ(doc.maxx, 8);
    run(axes_menu, "7\n0,1e39,1\nx\n");
    EXPECT_EQ(doc.maxx, 8);

    run(axes_menu, "7\n-5,100,10\n-2.5,7.5,0.5\n_");
    EXPECT_EQ(doc.minx, -5);
    EXPECT_EQ(doc.maxx, 100);
    EXPECT_EQ(doc.xinc, 10);
    EXPECT_EQ(doc.miny, -2.5f);
    EXPECT_EQ(doc.maxy, 7.5f);
    EXPECT_EQ(doc.yinc, 0.5f);
}

// The offered defaults are the current ranges with three significant digits.
TEST_F(MenusTest, RescaleDefaultsAreTheCurrentRanges)
{
    doc.minx = 0.05f; doc.maxx = 1234.6f; doc.xinc = 9.99f;
    run(rescale_dialog, "_\n_\n");
    EXPECT_EQ(doc.minx, 0.05f);
    EXPECT_EQ(doc.maxx, 1235.0f);
    EXPECT_EQ(doc.xinc, 10.0f);
    EXPECT_EQ(doc.maxy, 10.0f);
}

std::string read_whole(const std::string& path)
{
    std::string text;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        char buffer[4096];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
        std::fclose(f);
    }
    return text;
}

// The picture is saved with the Files menu and the main menu closed, and
// both come back afterwards.
TEST_F(MenusTest, PictureIsSavedWithoutMenus)
{
    char dir[] = "/tmp/menus-test-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    std::string bare = std::string(dir) + "/bare.msp", saved = std::string(dir) + "/m.msp";
    fill_box(colour_table[7], MODE_REPLACE, -1, GBox{100, 100, 300, 200});
    ASSERT_EQ(save_msp(bare.c_str()), 1);
    open_window(main_menu_window);
    // The name prompt takes 20 characters: the picture is named from inside
    // its directory.
    char here[4096];
    ASSERT_NE(getcwd(here, sizeof here), nullptr);
    ASSERT_EQ(chdir(dir), 0);
    run(files_menu, "1\nm.msp\n^");
    ASSERT_EQ(chdir(here), 0);
    EXPECT_TRUE(main_menu_window.is_open);
    close_window(main_menu_window);
    std::string picture = read_whole(saved);
    EXPECT_FALSE(picture.empty());
    EXPECT_EQ(picture, read_whole(bare));
    std::remove(bare.c_str());
    std::remove(saved.c_str());
    rmdir(dir);
}

// The text file's default name is the data file read at start-up.
TEST_F(MenusTest, TextFileSavedUnderTheDefaultName)
{
    char dir[] = "/tmp/menus-test-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    std::string name = std::string(dir) + "/G.ME";
    const char* before = data_file_name;
    data_file_name = name.c_str();
    doc.keypos = 4;
    run(files_menu, "2\n_\n^");
    data_file_name = before;
    std::string text = read_whole(name);
    EXPECT_NE(text.find("KEYPOS:4\n"), std::string::npos) << text;
    EXPECT_NE(text.find("TITLEG:North\n"), std::string::npos) << text;
    std::remove(name.c_str());
    rmdir(dir);
}

// The file name prompts answered by Escape save nothing: the folder the
// picture and the text file would go to stays empty.
TEST_F(MenusTest, FilesMenuEscapeSavesNothing)
{
    char dir[] = "/tmp/menus-test-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    char here[4096];
    ASSERT_NE(getcwd(here, sizeof here), nullptr);
    const char* before = data_file_name;
    data_file_name = "G.ME";
    static int beeps;
    beeps = 0;
    void (*sound)() = beep_sound;
    beep_sound = [] { ++beeps; };
    ASSERT_EQ(chdir(dir), 0);
    run(files_menu, "1\n^\n2\n^\n^");
    run(files_menu, "_");
    ASSERT_EQ(chdir(here), 0);
    beep_sound = sound;
    data_file_name = before;
    EXPECT_TRUE(std::filesystem::is_empty(dir));
    EXPECT_EQ(beeps, 0);   // a failed save beeps
    std::filesystem::remove_all(dir);
}

TEST_F(MenusTest, MenuTextsListTheirChoices)
{
    const Menu* menus[] = {&axes_menu_table, &titles_menu_table, &regression_menu_table,
                           &data_menu_table, &key_menu_table, &files_menu_table};
    for (const Menu* m : menus) {
        for (int i = 0; i < m->nchoices; ++i) {
            char entry[4] = {static_cast<char>(m->choices[i].key), '.', ' ', '\0'};
            EXPECT_NE(std::strstr(m->window->text, entry), nullptr)
                << m->window->text << " lacks " << entry;
        }
    }
}

}  // namespace

namespace {

// The windows set up at start-up show the texts the menus are built from.
TEST(MenuWindows, StartUpUsesTheMenuTexts)
{
    graphics_headless(true);
    setenv("FG_DISPLAY", "VGA12", 1);
    start_display();
    EXPECT_STREQ(axes_window.text, axes_menu_text);
    EXPECT_STREQ(titles_window.text, titles_menu_text);
    EXPECT_STREQ(regression_window.text, regression_menu_text);
    EXPECT_STREQ(data_window.text, data_menu_text);
    EXPECT_STREQ(key_menu_window.text, key_menu_text);
    EXPECT_STREQ(files_window.text, files_menu_text);
    EXPECT_STREQ(edit_titles_window.text, edit_titles_menu_text);
    graphics_term();
    graphics_headless(false);
}

}  // namespace
