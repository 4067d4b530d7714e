// Fuzz target: any bytes as a keystroke script, read by a mix of single keys
// and prompts of every length, on an offscreen screen.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "chart/screen/beep.h"
#include "chart/screen/keys.h"
#include "chart/shell/prompt.h"
#include "platform/graphics/graphics.h"
#include "platform/monitor/keyboard.h"

namespace {

void quiet() {}

bool open_screen()
{
    graphics_headless(true);
    setenv("FG_DISPLAY", "VGA12", 1);
    beep_sound = quiet;
    return graphics_init() != 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool screen = open_screen();
    if (!screen || size < 1)
        return 0;
    // The first byte says which reads are prompts and how long their answers
    // may be; the rest is the script.
    uint8_t plan = data[0];
    FILE* f = std::tmpfile();
    if (!f)
        return 0;
    // A NUL byte ends the program with its error (no text: tested as a
    // whole run); here it stands for a blank so the rest is read on.
    for (size_t i = 1; i < size; ++i) std::fputc(data[i] == 0 ? ' ' : data[i], f);
    std::rewind(f);
    start_script(f);

    char text[100];
    for (int step = 0; script_active && step < 400; ++step) {
        if (plan & (1u << (step % 8))) {
            // Should the script end inside the prompt, Escape answers it.
            keyboard_fake("\x1b", 1);
            int max_length = (plan + step) % 90;
            std::strcpy(text, "default");
            if (prompt_input("Enter text:", text, max_length) == 1 &&
                std::strlen(text) > static_cast<size_t>(max_length < 68 ? max_length : 68) &&
                std::strcmp(text, "default") != 0)
                std::abort();   // an answer longer than allowed
        } else {
            int key = script_key();
            if (key == '\n' || key == '_' || key == '^')
                std::abort();   // these always arrive as Enter or Escape
        }
    }
    end_script();
    keyboard_fake(nullptr, 0);
    return 0;
}
