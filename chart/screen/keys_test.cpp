// Tests of the key source: the keystroke script's rules, the fall back to the
// keyboard, and the fatal-error exit.
#include "chart/screen/beep.h"
#include "chart/screen/fatal.h"
#include "chart/screen/keys.h"

#include <string>

#include <gmock/gmock.h>

#include "chart/screen/screen_testing.h"
#include "chart/screen/fatal.h"
#include "platform/monitor/monitors.h"

namespace {

using ::testing::HasSubstr;

// Drives the key source with scripts built from strings and with faked keyboard bytes, then checks
// the keys that come out and the way the program ends. The fixture ends any script and clears the
// faked keys around each test, because the key source keeps its state in globals. The tests of the
// program's end run inside EXPECT_EXIT, in a child process, where capture_output_in_child comes
// first so that the pattern sees both output streams. A fake window monitor at the end prints a
// line for each step, which makes their order testable.
class KeysTest : public ShellTest {};

struct ScriptCase {
    const char* what;
    // A std::string, so that a script can hold NUL bytes.
    std::string script;
    std::string keys;   // every key the script gives before it ends
};

TEST_F(KeysTest, ScriptTurnsCharactersIntoKeys)
{
    const std::string long_line(130, 'v');
    const std::string full_line(120, 'x');
    const ScriptCase cases[] = {
        {"each line end is Enter", "v\ns\n", "v\rs\r"},
        {"underscore is Enter, caret Escape", "a_b^c\n", "a\rb\x1b" "c\r"},
        {"letters keep their case", "aB3\n", "aB3\r"},
        {"a last line without line end", "v\nq", "v\rq"},
        {"an empty line ends the script", "v\n\ns\n", "v\r"},
        {"an empty first line ends it at once", "\nv\n", ""},
        {"an empty file", "", ""},
        {"CR before LF is dropped", "x\r\ny\r\n", "x\ry\r"},
        {"a CR-only blank line ends the script", "v\r\n\r\ns\n", "v\r"},
        {"a lone CR is a key", "a\rb\n", "a\rb\r"},
        {"a long line arrives in pieces", long_line + "\nq\n", long_line + "\rq\r"},
        {"the line end after a full piece is no empty line",
         full_line + "\nq\n", full_line + "\rq\r"},
        {"bytes above 0x7F", "\xe9\n", "\xe9\r"},
    };
    for (const ScriptCase& c : cases) {
        SCOPED_TRACE(c.what);
        use_script(c.script);
        EXPECT_EQ(script_keys(), c.keys);
        EXPECT_EQ(script_active, 0);
        EXPECT_EQ(script_file, nullptr);
    }
}

// A NUL byte is no keystroke: the script is no text, an error naming it and
// the line, with the status of the other fatal errors.
TEST_F(KeysTest, NulByteInTheScriptIsAnError)
{
    const struct {
        std::string script;
        int keys_first;   // keys read before the error
        const char* where;
    } cases[] = {
        {std::string("\0v\nq\n", 5), 0, "keys.txt:1: "},
        {std::string("ab\ncd\0\nq\n", 9), 3, "keys.txt:2: "},
    };
    for (const auto& c : cases) {
        EXPECT_EXIT(
            {
                capture_output_in_child();
                use_script(c.script);
                start_script(script_file, "keys.txt");
                for (int i = 0; i < c.keys_first; ++i) get_key();
                get_key();
            },
            ::testing::ExitedWithCode(1),
            std::string("^Fatal error in PELTRANE\n\n") + c.where + "NUL byte in the keystroke script: a script is text\n$");
    }
}

TEST_F(KeysTest, HighBytesComeAsNegativeCharacterCodes)
{
    use_script("\xe9");
    // The byte 0xE9 is 233, and as a signed character 233 - 256 = -23.
    EXPECT_EQ(get_key(), -23);
}

TEST_F(KeysTest, KeyboardTakesOverWhenTheScriptRunsOut)
{
    use_script("v\n");
    fake_keys("k");
    EXPECT_EQ(get_key(), 'v');
    EXPECT_EQ(get_key(), 13);
    // The call that finds the script empty goes on to the keyboard itself; the caller never sees
    // KEY_NONE in between.
    EXPECT_EQ(get_key(), 'k');
    EXPECT_EQ(script_active, 0);
}

TEST_F(KeysTest, KeyboardKeysWithoutCharacterAreZero)
{
    // The length 2 keeps the NUL as a key of its own. It must come back as 0, which is distinct
    // from KEY_NONE.
    fake_keys(std::string("\0\xe9", 2));
    EXPECT_EQ(get_key(), 0);
    EXPECT_EQ(get_key(), -23);
}

TEST_F(KeysTest, BeepSoundsOnce)
{
    beep();
    // SetUp points beep_sound at the counter and sets the count to 0, so nothing is heard and only
    // this test's beep counts.
    EXPECT_EQ(beeps_heard, 1);
}

TEST_F(KeysTest, NoScriptAndNoKeyboardEndsAsQuit)
{
    // The four calls give v, Enter and k, and the last finds both sources empty. The pattern is
    // anchored at both ends, so other output would fail the test too.
    EXPECT_EXIT(
        {
            capture_output_in_child();
            use_script("v\n");
            fake_keys("k");
            get_key();
            get_key();
            get_key();
            get_key();
        },
        ::testing::ExitedWithCode(0),
        "^peltrane: the keystroke script ran out and no keyboard is available\n$");
}

TEST_F(KeysTest, FatalErrorPrintsTheBannerAndEndsWithStatusOne)
{
    EXPECT_EXIT(
        {
            capture_output_in_child();
            fatal_error("Could not open file nowhere.me");
        },
        ::testing::ExitedWithCode(1),
        "^Fatal error in PELTRANE\n\nCould not open file nowhere.me\n$");
}

TEST_F(KeysTest, FatalErrorTakesItsKeyFromTheScript)
{
    // The script's key is used and the keyboard is never asked: the faked
    // key is still there when the program ends.
    EXPECT_EXIT(
        {
            capture_output_in_child();
            use_script("x\n");
            fake_keys("k");
            std::atexit([] { std::fprintf(stderr, "next key %d", keyboard_wait_key()); });
            fatal_error("bad");
        },
        ::testing::ExitedWithCode(1), HasSubstr("bad\nnext key 107"));
}

// Both the script and the one faked key are used up before the error. The wait for a key must then
// not end the program as Quit would, with status 0 and the message about missing keys.
TEST_F(KeysTest, FatalErrorAfterTheScriptRanOutStillEndsWithStatusOne)
{
    EXPECT_EXIT(
        {
            capture_output_in_child();
            use_script("");
            fake_keys("k");
            keyboard_wait_key();
            graphics_fatal_error("Out of memory (malloc failed)");
        },
        ::testing::ExitedWithCode(1),
        "^Fatal error in PELTRANE\n\nOut of memory \\(malloc failed\\)\n$");
}

// In a window the message is shown there, with what to do, and one key is
// waited for before the window closes and the message goes to standard error.
bool open_window_monitor(const DisplayMode&, std::string&) { return true; }
void close_window_monitor() { std::fputs("window closed\n", stderr); }
void present_window_monitor() {}
int key_in_window()
{
    // The window holds the banner, the message and "Press any key to end
    // PELTRANE": the widest line, 31 characters, framed in the middle.
    const int cw = char_box.x2 + 1;
    int left = display_box.x2, right = 0;
    for (int y = 0; y <= display_box.y2; ++y)
        for (int x = 0; x <= display_box.x2; ++x)
            if (read_dot(x, y) != 0) {
                left = x < left ? x : left;
                right = x > right ? x : right;
            }
    std::fprintf(stderr, "key asked, message %d cells wide\n", (right - left) / cw);
    return 'x';
}
const Monitor fake_window = {"window", open_window_monitor, close_window_monitor,
                             present_window_monitor, key_in_window, true, nullptr};

TEST_F(KeysTest, InAWindowTheMessageWaitsForAKeyThere)
{
    // The monitor and the mode are set before graphics_init, which opens the screen with them. All
    // of it happens in the child, so the later tests keep their own settings.
    EXPECT_EXIT(
        {
            capture_output_in_child();
            monitor_override(&fake_window);
            setenv("FG_DISPLAY", "VGA12", 1);
            graphics_init();
            graphics_fatal_error("Too many values in a row");
        },
        ::testing::ExitedWithCode(1),
        "^key asked, message 31 cells wide\nwindow closed\n"
        "Fatal error in PELTRANE\n\nToo many values in a row\n$");
}

}  // namespace
