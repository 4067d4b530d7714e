// The Edit titles menu, driven by keystroke scripts.
#include "chart/shell/title_editor.h"

#include "chart/screen/beep.h"
#include "chart/shell/script_testing.h"

namespace {

int beeps_heard = 0;
void count_beep() { ++beeps_heard; }

// Counts the beeps of one test.
struct BeepCount {
    void (*saved)() = beep_sound;
    BeepCount()
    {
        beeps_heard = 0;
        beep_sound = count_beep;
    }
    ~BeepCount() { beep_sound = saved; }
};

using TitleEditorTest = ScriptTest;

void add_float_title(float x, float y, int rotation, const char* text)
{
    auto* grown = static_cast<FloatTitle*>(
        std::realloc(doc.float_titles, (doc.nfloat_titles + 1) * sizeof(FloatTitle)));
    ASSERT_NE(grown, nullptr);
    doc.float_titles = grown;
    FloatTitle& t = doc.float_titles[doc.nfloat_titles++];
    t = FloatTitle{};
    t.x = x;
    t.y = y;
    t.rotation = static_cast<int16_t>(rotation);
    std::strcpy(t.text, text);
}

TEST_F(TitleEditorTest, TheFixedTexts)
{
    run(titles_menu, "61\nFirst\nSecond\n2\nCountry\n3\nSales\n4\nYear\n_\n");
    EXPECT_STREQ(doc.title[0], "First");
    EXPECT_STREQ(doc.title[1], "Second");
    EXPECT_STREQ(doc.titlec, "Country");
    EXPECT_STREQ(doc.titlev, "Sales");
    EXPECT_STREQ(doc.titleg, "Year");
    // Escape keeps a text; the second line is asked for while the first has
    // text, even when its own prompt was cancelled.
    run(edit_titles_menu, "1\n^\nOther\n2\n^\n^");
    EXPECT_STREQ(doc.title[0], "First");
    EXPECT_STREQ(doc.title[1], "Other");
    EXPECT_STREQ(doc.titlec, "Country");
}

// With the first line empty the second is not asked for, and its text moves
// up: a saved file fills the first line first.
TEST_F(TitleEditorTest, NoSecondLineWithoutAFirst)
{
    std::strcpy(doc.title[1], "Kept");
    run(edit_titles_menu, "1\n^\n_");
    EXPECT_STREQ(doc.title[0], "Kept");
    EXPECT_STREQ(doc.title[1], "");
}

// A script's UTF-8 answer is read as code page 437 characters; one that is
// not UTF-8 is taken byte for byte.
TEST_F(TitleEditorTest, Utf8ScriptAnswers)
{
    run(edit_titles_menu, "2\nUms\xC3\xA4tze \xC2\xB1\xE2\x82\xAC\n3\nGr\x94\xE1" "e\n_");
    EXPECT_STREQ(doc.titlec, "Ums\x84tze \xF1\xFE");
    EXPECT_STREQ(doc.titlev, "Gr\x94\xE1" "e");
}

// Characters that a saved file could not give back are refused as keys
// are: a backslash anywhere, a blank at the start of a floating title.
TEST_F(TitleEditorTest, CharactersASavedFileLosesAreRefused)
{
    BeepCount beeps;
    run(edit_titles_menu, "2\nNorth\\South\\\n7\n  Peak\\\n0.5,0.5\n \t \n_");
    EXPECT_STREQ(doc.titlec, "NorthSouth");
    ASSERT_EQ(doc.nfloat_titles, 1);
    EXPECT_STREQ(doc.float_titles[0].text, "Peak");
    EXPECT_EQ(beeps_heard, 2 + 3 + 3);           // the blanks-only title ends the entry
}

// A typed answer is cut to the prompt's 68 characters.
TEST_F(TitleEditorTest, LongAnswerIsCut)
{
    std::string long_answer(100, 'w');
    run(edit_titles_menu, ("3\n" + long_answer + "\n_").c_str());
    EXPECT_EQ(std::string(doc.titlev), std::string(68, 'w'));
}

TEST_F(TitleEditorTest, ColumnAndRowWalks)
{
    run(edit_titles_menu, "5\nNorden\n_\nOsten\n6\nNinety\n^\n_");
    EXPECT_STREQ(doc.table.column_titles[0], "Norden");
    EXPECT_STREQ(doc.table.column_titles[1], "South");
    EXPECT_STREQ(doc.table.column_titles[2], "Osten");
    EXPECT_STREQ(doc.table.row_titles[0], "Ninety");
    EXPECT_STREQ(doc.table.row_titles[1], "1991");
    // Escape ends a walk at once.
    run(edit_titles_menu, "5\n^\n_");
    EXPECT_STREQ(doc.table.column_titles[0], "Norden");
}

// A column or row that has no title is offered with an empty default.
TEST_F(TitleEditorTest, UntitledEntriesGetText)
{
    std::free(doc.table.row_titles[1]);
    doc.table.row_titles[1] = nullptr;
    run(edit_titles_menu, "6\n_\n_\n_");
    EXPECT_EQ(doc.table.row_titles[1], nullptr);
    run(edit_titles_menu, "6\n_\nLate\n_");
    EXPECT_STREQ(doc.table.row_titles[1], "Late");
}

// Rows from the 101st on have no titles and are not offered.
TEST_F(TitleEditorTest, RowWalkStopsAtTheHundredthRow)
{
    doc.table.nrows = 150;
    std::string script = "6\n";
    for (int i = 0; i < 100; ++i) {
        script += 'R';
        script += std::to_string(i);
        script += '\n';
    }
    script += "_";
    run(edit_titles_menu, script.c_str());
    EXPECT_STREQ(doc.table.row_titles[99], "R99");
}

TEST_F(TitleEditorTest, FloatingTitlesEditedAndAdded)
{
    add_float_title(0.5f, 0.25f, 90, "Hello");
    // The stored position is offered: "0.500,0.250,90" is kept by _.
    run(edit_titles_menu,
        "7\nBye\n_\nNew\n1.2,0.5\nx\n0.5,0.71\nx\n0.5\nx\n1.1,0.7\nLow\n-0.1,-0.1,45\n^\n_");
    ASSERT_EQ(doc.nfloat_titles, 3);
    EXPECT_STREQ(doc.float_titles[0].text, "Bye");
    EXPECT_EQ(doc.float_titles[0].x, 0.5f);
    EXPECT_EQ(doc.float_titles[0].y, 0.25f);
    EXPECT_EQ(doc.float_titles[0].rotation, 90);
    EXPECT_STREQ(doc.float_titles[1].text, "New");
    EXPECT_EQ(doc.float_titles[1].x, 1.1f);
    EXPECT_EQ(doc.float_titles[1].y, 0.7f);
    EXPECT_EQ(doc.float_titles[1].rotation, 0);
    EXPECT_STREQ(doc.float_titles[2].text, "Low");
    EXPECT_EQ(doc.float_titles[2].x, -0.1f);
    EXPECT_EQ(doc.float_titles[2].rotation, 45);
}

// Escape at an existing title skips to the new ones; Escape at the position
// prompt reads the stored position, and for a new title (empty) is refused.
TEST_F(TitleEditorTest, FloatingTitleEscapes)
{
    add_float_title(0.1f, 0.2f, 0, "One");
    add_float_title(0.3f, 0.4f, 0, "Two");
    run(edit_titles_menu, "7\n^\n^\n_");
    ASSERT_EQ(doc.nfloat_titles, 2);
    EXPECT_STREQ(doc.float_titles[0].text, "One");
    run(edit_titles_menu, "7\nUno\n^\n^\nThree\n^\nx\n0.9,0.6,180\n^\n_");
    ASSERT_EQ(doc.nfloat_titles, 3);
    EXPECT_STREQ(doc.float_titles[0].text, "Uno");
    EXPECT_EQ(doc.float_titles[0].x, 0.1f);
    EXPECT_STREQ(doc.float_titles[1].text, "Two");
    EXPECT_STREQ(doc.float_titles[2].text, "Three");
    EXPECT_EQ(doc.float_titles[2].rotation, 180);
}

TEST_F(TitleEditorTest, MenuIgnoresOtherKeys)
{
    run(edit_titles_menu, "89x^");
    EXPECT_STREQ(doc.titlec, "");
}

}  // namespace

namespace {

// A script cannot give an empty answer (an empty line takes the default), so
// emptying is typed: the script ends and the keys come from the keyboard.
using TypedTitleTest = ScriptTest;

// An emptied column title is an empty text, as a saved file gives it back;
// an emptied row title is none, which a saved file can say.
TEST_F(TypedTitleTest, EmptiedTitlesReadBackAlike)
{
    run(edit_titles_menu, "5\n_\n", "\b\b\b\b\b\r\x1b\r");
    EXPECT_STREQ(doc.table.column_titles[0], "North");
    EXPECT_STREQ(doc.table.column_titles[1], "");
    EXPECT_STREQ(doc.table.column_titles[2], "East");
    run(edit_titles_menu, "6\n", "\b\b\b\b\r\x1b\r");
    EXPECT_EQ(doc.table.row_titles[0], nullptr);
}

TEST_F(TypedTitleTest, EmptiedFirstLineSkipsTheSecond)
{
    std::strcpy(doc.title[0], "A");
    std::strcpy(doc.title[1], "B");
    run(edit_titles_menu, "", "1\b\r\r");
    EXPECT_STREQ(doc.title[0], "B");
    EXPECT_STREQ(doc.title[1], "");
}

// UTF-8 keys arrive as code page 437 characters and go into a title; a key
// for a control character beeps.
TEST_F(TypedTitleTest, CodePage437KeysEnterTitles)
{
    BeepCount beeps;
    run(edit_titles_menu, "", "2\x84\xF1\x01\r\r");
    EXPECT_STREQ(doc.titlec, "\x84\xF1");
    EXPECT_EQ(beeps_heard, 1);
}

// Typed, a refused key beeps and leaves the answer as it was.
TEST_F(TypedTitleTest, BackslashKeyBeeps)
{
    BeepCount beeps;
    run(edit_titles_menu, "", "2a\\b\r\r");
    EXPECT_STREQ(doc.titlec, "ab");
    EXPECT_EQ(beeps_heard, 1);
}

TEST_F(TypedTitleTest, EmptiedOnlyFloatingTitleIsRemoved)
{
    add_float_title(0.5f, 0.5f, 0, "Solo");
    run(edit_titles_menu, "7\n", "\b\b\b\b\r\x1b\r");
    EXPECT_EQ(doc.nfloat_titles, 0);
    EXPECT_EQ(doc.float_titles, nullptr);
}

TEST_F(TypedTitleTest, EmptiedMiddleFloatingTitleMovesTheRestDown)
{
    add_float_title(0.1f, 0.1f, 0, "One");
    add_float_title(0.2f, 0.2f, 0, "Two");
    add_float_title(0.3f, 0.3f, 90, "Three");
    // One is kept, Two emptied; Three, now second, is offered next.
    run(edit_titles_menu, "7\n_\n_\n", "\b\b\b\r\x1b\x1b\r");
    ASSERT_EQ(doc.nfloat_titles, 2);
    EXPECT_STREQ(doc.float_titles[0].text, "One");
    EXPECT_STREQ(doc.float_titles[1].text, "Three");
    EXPECT_EQ(doc.float_titles[1].x, 0.3f);
    EXPECT_EQ(doc.float_titles[1].rotation, 90);
}

// Escape after typing leaves the text as it was.
TEST_F(TypedTitleTest, EscapeAfterTypingKeepsTheText)
{
    std::strcpy(doc.titlec, "Area");
    run(edit_titles_menu, "", "2\b\bxyz\x1b\r");
    EXPECT_STREQ(doc.titlec, "Area");
}

}  // namespace
