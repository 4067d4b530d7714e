// The Edit titles menu, driven by keystroke scripts.
#include "chart/shell/title_editor.h"

#include "chart/shell/script_fixture.h"

namespace {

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

TEST_F(TitleEditorTest, NoSecondLineWithoutAFirst)
{
    std::strcpy(doc.title[1], "Kept");
    run(edit_titles_menu, "1\n^\n_");
    EXPECT_STREQ(doc.title[1], "Kept");
}

// A typed answer is cut to the prompt's 68 characters.
TEST_F(TitleEditorTest, LongAnswerIsCut)
{
    std::string long_answer(120, 'w');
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

TEST_F(TypedTitleTest, EmptiedColumnTitleIsReleased)
{
    run(edit_titles_menu, "5\n_\n", "\b\b\b\b\b\r\x1b\r");
    EXPECT_STREQ(doc.table.column_titles[0], "North");
    EXPECT_EQ(doc.table.column_titles[1], nullptr);
    EXPECT_STREQ(doc.table.column_titles[2], "East");
}

TEST_F(TypedTitleTest, EmptiedFirstLineSkipsTheSecond)
{
    std::strcpy(doc.title[0], "A");
    std::strcpy(doc.title[1], "B");
    run(edit_titles_menu, "", "1\b\r\r");
    EXPECT_STREQ(doc.title[0], "");
    EXPECT_STREQ(doc.title[1], "B");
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
