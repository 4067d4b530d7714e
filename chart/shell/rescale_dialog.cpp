// The rescale dialog: new X and Y ranges and increments, typed together.
#include <cstdio>

#include "chart/render/scales.h"
#include "chart/shell/answers.h"
#include "chart/shell/menus.h"
#include "chart/shell/title_editor.h"

namespace {

// Offers "min,max,increment" of one axis and reads the answer back. False
// when cancelled or refused; a refusal has shown the bad-value window.
bool ask_axis(const char* prompt, float& lo, float& hi, float& inc)
{
    char a[FORMAT_NUMBER_SIZE], b[FORMAT_NUMBER_SIZE], c[FORMAT_NUMBER_SIZE];
    char text[ANSWER_SIZE];
    std::snprintf(text, sizeof text, "%s,%s,%s", format_number(a, lo, 3),
                  format_number(b, hi, 3), format_number(c, inc, 3));
    text[PROMPT_TEXT_MAX] = '\0';   // all a prompt can hold
    if (!prompt_input(prompt, text, 40)) return false;
    if (!read_axis_range(text, lo, hi, inc)) {
        bad_value_message();
        return false;
    }
    return true;
}

}  // namespace

// Nothing changes unless both axes are answered well. The typed increments
// are kept as they are, not recomputed for the new ranges.
void rescale_dialog()
{
    float minx = doc.minx, maxx = doc.maxx, xinc = doc.xinc;
    float miny = doc.miny, maxy = doc.maxy, yinc = doc.yinc;
    if (!ask_axis("Enter min x,max x,x increment:", minx, maxx, xinc)) return;
    if (!ask_axis("Enter min y,max y,y increment:", miny, maxy, yinc)) return;
    doc.minx = minx;
    doc.miny = miny;
    doc.maxx = maxx;
    doc.maxy = maxy;
    compute_factors();
    doc.xinc = xinc;
    doc.yinc = yinc;
}
