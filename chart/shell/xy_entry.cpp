// Entering the XY pairs: which columns give x, y and the optional third value.
#include <cstdint>
#include <cstdio>

#include "chart/shell/answers.h"
#include "chart/shell/menus.h"

// The old pairs are dropped first. Pairs are asked for until an empty or
// cancelled answer comes after at least one pair; with no data columns no
// pair can be valid, so there the first empty answer ends the entry.
void enter_xy_pairs()
{
    clear_xy_pairs();
    char prompt[128];
    std::snprintf(prompt, sizeof prompt,
                  "There are %d data columns\nEnter numbers for next x,y[,z]", doc.table.ncols);
    for (;;) {
        char text[ANSWER_SIZE] = "";
        if (!prompt_input(prompt, text, 11) || text[0] == '\0') {
            if (doc.npairs > 0 || doc.table.ncols == 0) return;
            continue;
        }
        XyPair pair{};
        if (!read_xy_pair(text, doc.table.ncols, pair) || !add_xy_pair(pair))
            bad_value_message();
    }
}
