// Tests of the text prompt: answers from the keystroke script, typed answers
// with their beeps, the screen left as it was; the bad value message.
#include <gmock/gmock.h>

#include <cstring>
#include <vector>

#include "chart/screen/screen_testing.h"
#include "chart/shell/prompt.h"

namespace {

class PromptTest : public ShellScreenTest {};

// One scripted prompt. When result is 0 the expected text equals default_text, because a cancelled
// prompt must not write to the caller's buffer.
struct ScriptAnswer {
    const char* what;
    std::string script;
    const char* default_text;
    int max_length;
    int result;
    const char* text;
    std::string keys_after;   // what the script gives after the prompt
};

TEST_F(PromptTest, ScriptAnswersWithOneWholeLine)
{
    const std::string long_answer(150, 'n');
    // Two rows need their numbers. Of the 150 n's, 120 are read as the answer and cut to 5; the
    // other 30 stay in the script and come back as keys. In the last row the first blank line
    // keeps the default "x", while the second one, met where keys are expected, ends the script,
    // so q is never delivered.
    const ScriptAnswer cases[] = {
        {"a line is the answer", "report.msp\nq\n", "", 20, 1, "report.msp", "q\r"},
        {"an underscore keeps the default", "_\nq\n", "GRAPH.ME", 20, 1, "GRAPH.ME", "q\r"},
        {"an underscore line keeps the default whatever follows", "_x\nq\n", "d", 20, 1, "d",
         "q\r"},
        {"an empty line keeps the default", "\nq\n", "GRAPH.ME", 20, 1, "GRAPH.ME", "q\r"},
        {"a caret cancels", "^\nq\n", "GRAPH.ME", 20, 0, "GRAPH.ME", "q\r"},
        {"a caret line cancels whatever follows", "^abc\nq\n", "d", 20, 0, "d", "q\r"},
        {"too long: cut to the maximum", "12345\nq\n", "", 3, 1, "123", "q\r"},
        {"the line end counts in the length", "123\nq\n", "", 3, 1, "123", "q\r"},
        {"one below the maximum", "12\nq\n", "", 3, 1, "12", "q\r"},
        {"never more than 68 characters", std::string(80, 'a') + "\nq\n", "", 80, 1,
         "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", "q\r"},
        {"a line too long to read at once goes on as the next line", long_answer + "\nq\n", "",
         5, 1, "nnnnn", std::string(30, 'n') + "\rq\r"},
        {"the last line without a line end", "1,2", "", 11, 1, "1,2", ""},
        {"CR LF line ends", "name\r\nq\r\n", "", 20, 1, "name", "q\r"},
        {"spaces are kept", " 3 \n", "", 20, 1, " 3 ", ""},
        {"a blank line answers a prompt instead of ending the script", "\n\nq\n", "x", 20, 1, "x",
         ""},
    };
    for (const ScriptAnswer& c : cases) {
        SCOPED_TRACE(c.what);
        use_script(c.script);
        char text[100];
        std::strcpy(text, c.default_text);
        EXPECT_EQ(prompt_input("Enter text file name:", text, c.max_length), c.result);
        EXPECT_STREQ(text, c.text);
        // The keys left over show how much the prompt consumed: "q\r" means it took its own line
        // with the line end and nothing of the next.
        EXPECT_EQ(script_keys(), c.keys_after);
    }
}

TEST_F(PromptTest, PromptDropsTheRestOfTheLineThatOpenedIt)
{
    // The two get_key calls stand for a menu choice that opens a prompt in mid-line. The leftover
    // "xyz" must not become the answer, which starts on the next line.
    use_script("F2xyz\nnew.me\nq\n");
    EXPECT_EQ(get_key(), 'F');
    EXPECT_EQ(get_key(), '2');
    char text[100] = "GRAPH.ME";
    EXPECT_EQ(prompt_input("Enter text file name:", text, 20), 1);
    EXPECT_STREQ(text, "new.me");
    EXPECT_EQ(script_keys(), "q\r");
}

TEST_F(PromptTest, KeyboardAnswersWhenTheScriptHasRunOut)
{
    // With no script text left, answer_from_script returns -1 and ask falls through to its typing
    // loop, which reads the fake keys.
    use_script("");
    fake_keys("ab\r");
    char text[100] = "";
    EXPECT_EQ(prompt_input("Enter MSP file name:", text, 20), 1);
    EXPECT_STREQ(text, "ab");
    EXPECT_EQ(script_active, 0);
}

// One typed prompt. Each refused key gives one beep, so beeps counts the refusals.
struct TypedAnswer {
    const char* what;
    std::string keys;
    const char* default_text;
    int max_length;
    int result;
    const char* text;
    int beeps;
};

TEST_F(PromptTest, TypedAnswers)
{
    // In the row with the default "abcdef" and a maximum of 3, the default is kept at 6
    // characters. The g is refused (beep), three Backspaces leave "abc", X is refused because the
    // text is full (beep), one more Backspace leaves "ab", and X then fits: "abX" with 2 beeps.
    // The row with a NUL key passes the length 3, since the string would otherwise end at once.
    // The "\xe9" literal is split so that the a is not read as another hex digit.
    const TypedAnswer cases[] = {
        {"typed and entered", "abc\r", "", 20, 1, "abc", 0},
        {"Enter keeps the default", "\r", "GRAPH.ME", 20, 1, "GRAPH.ME", 0},
        {"typing goes after the default", "x\r", "ab", 20, 1, "abx", 0},
        {"Backspace drops the last character", "\b\bp\r", "hello", 20, 1, "help", 0},
        {"Backspace on an empty text beeps", "\b\bx\r", "", 20, 1, "x", 2},
        {"a full text beeps", "abcd\r", "", 3, 1, "abc", 1},
        {"Escape leaves the text untouched", "\x1b", "keep", 20, 0, "keep", 0},
        {"Escape after editing leaves it untouched too", "\b\b\bxyz\x1b", "keep", 20, 0, "keep", 0},
        {"Tab beeps", "\ta\r", "", 20, 1, "a", 1},
        {"keys without a character beep", std::string("\0a\r", 3), "", 20, 1, "a", 1},
        {"bytes above 0x7F beep", "\xe9" "a\r", "", 20, 1, "a", 1},
        {"space and tilde are typed", " ~\r", "", 20, 1, " ~", 0},
        {"a default longer than the maximum is only shortened", "g\b\b\bX\bX\r", "abcdef", 3, 1,
         "abX", 2},
        {"the prompt window allows 68 characters", std::string(70, 'a') + "\r", "", 80, 1,
         "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", 2},
        {"a maximum of 0 takes nothing", "a\r", "", 0, 1, "", 1},
    };
    for (const TypedAnswer& c : cases) {
        SCOPED_TRACE(c.what);
        // The counter adds up across prompts, so each row starts it again from 0.
        beeps_heard = 0;
        fake_keys(c.keys);
        char text[100];
        std::strcpy(text, c.default_text);
        EXPECT_EQ(prompt_input("Enter text:", text, c.max_length), c.result);
        EXPECT_STREQ(text, c.text);
        EXPECT_EQ(beeps_heard, c.beeps);
    }
}

TEST_F(PromptTest, ADefaultLongerThanTheEditBufferIsCutNotOverrun)
{
    // The 399 characters exceed the prompt's edit buffer of 256, which keeps 255 and a NUL. The
    // maximum of 80 limits only typing, so Enter returns all 255 rather than 80 or 68.
    char text[400];
    std::memset(text, 'd', sizeof text - 1);
    text[sizeof text - 1] = '\0';
    fake_keys("\r");
    EXPECT_EQ(prompt_input("Enter text:", text, 80), 1);
    EXPECT_EQ(std::strlen(text), size_t{FILE_NAME_CHARS});
}

// A file name is a Linux path of up to 255 bytes: from the script whole, the
// rest of a longer line the script's next line; typed, the field scrolls so
// that the end of the name and the cursor stay in the window.
TEST_F(PromptTest, FileNamesTakeLinuxPaths)
{
    const std::string path = "outputs/" + std::string(243, 'p') + ".png";   // 255 bytes
    // The first line fills the read limit exactly: 255 characters and the line end make 256. The
    // second has 256 characters before its line end, so the x is read and then cut off.
    use_script(path + "\n" + path + "x\nq\n");
    char name[FILE_NAME_CHARS + 1] = "";
    EXPECT_EQ(prompt_file_name("Enter MSP file name:", name), 1);
    EXPECT_EQ(std::string(name), path);
    EXPECT_EQ(prompt_file_name("Enter MSP file name:", name), 1);
    EXPECT_EQ(std::string(name), path);   // cut to 255, with a warning
    EXPECT_EQ(script_keys(), "\rq\r");   // the line end beyond the 256 read is a key
    end_script();

    // This name has 107 characters, well past the 68 the field shows. The four Backspaces remove
    // ".png" with its dot, so the expected name ends in "qmsp".
    const std::string typed = "outputs/quarterly-2026-" + std::string(80, 'q') + ".png";
    fake_keys(typed + "\b\b\b\bmsp\r");
    // The buffer is also the default. Left at 255 bytes, it would be full and every typed
    // character would be refused.
    name[0] = '\0';
    EXPECT_EQ(prompt_file_name("Enter MSP file name:", name), 1);
    EXPECT_EQ(std::string(name), typed.substr(0, typed.size() - 4) + "msp");
}

TEST_F(PromptTest, ScreenIsAsBeforeAfterEveryPrompt)
{
    // Stripes on every second row make a shifted or incompletely restored background differ from
    // the saved pixels, which a plain screen could hide.
    for (int16_t y = 0; y <= display_box.y2; y += 2)
        fill_box(colour_table[7], MODE_REPLACE, -1, GBox{0, y, display_box.x2, y});
    const std::vector<int> before = screen_pixels();
    char text[100] = "abc";

    fake_keys("de\b\r");
    EXPECT_EQ(prompt_input("Enter text:", text, 20), 1);
    EXPECT_EQ(screen_pixels(), before) << "typed";

    fake_keys("x\x1b");
    EXPECT_EQ(prompt_input("Enter text:", text, 20), 0);
    EXPECT_EQ(screen_pixels(), before) << "cancelled";

    use_script("answer\n^\n");
    // The first call stores "answer" and the second is cancelled by the caret, so the text checked
    // at the end also proves that cancelling kept it.
    EXPECT_EQ(prompt_input("Enter text:", text, 20), 1);
    EXPECT_EQ(prompt_input("Enter text:", text, 20), 0);
    EXPECT_EQ(screen_pixels(), before) << "from the script";
    EXPECT_STREQ(text, "answer");
}

TEST_F(PromptTest, BadValueMessageBeepsWaitsForOneKeyAndPutsThePictureBack)
{
    fill_box(colour_table[7], MODE_REPLACE, -1, GBox{100, 100, 400, 300});
    const std::vector<int> before = screen_pixels();
    // The x dismisses the message. The q must still be there afterwards, which shows that exactly
    // one key was used up.
    use_script("xq\n");
    EXPECT_EQ(bad_value_message(), 0);
    EXPECT_EQ(beeps_heard, 1);
    EXPECT_EQ(get_key(), 'q');
    EXPECT_EQ(screen_pixels(), before);
}

}  // namespace
