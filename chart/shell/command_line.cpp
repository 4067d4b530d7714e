// Reading the command line: words, options and their values, from tables.
#include "chart/shell/command_line.h"

#include <cstdio>
#include <cstring>
#include <iterator>
#include <strings.h>

#include "chart/document/csv_reader.h"
#include "chart/document/document.h"
#include "platform/cli/visible_text.h"
#include "platform/graphics/graphics.h"

namespace {

// Reads argv in one pass, driven by tables: a flag stores its number, and an option with a value
// goes through a function that checks the value before storing it. Other words are collected and
// become the data file and script only after the loop. The first refusal ends the pass, leaving
// what earlier options stored in place. Refusals share this one static buffer, so a returned
// message lasts until the next refusal and is not to be freed. The strings put in CommandLine are
// not copied but point into argv, which must outlive it.
char message[600];

const char try_help[] = "Try 'peltrane --help' for more information.\n";

// The format may hold one or two %s; with one, the extra argument is ignored, as printf allows.
// Both words go through visible_text before they are printed.
const char* refuse(const char* format, const char* word, const char* detail = "")
{
    int n = std::snprintf(message, sizeof message, format, visible_text(word).c_str(),
                          visible_text(detail).c_str());
    // snprintf returns the length the full text would have had. At 600 or more the text was cut,
    // and message + n would lie outside the buffer, so the hint is added only below that.
    if (n >= 0 && static_cast<size_t>(n) < sizeof message)
        std::snprintf(message + n, sizeof message - n, "%s", try_help);
    return message;
}

struct Named {
    const char* name;
    int16_t value;
};

const Named kinds[] = {{"bar", KIND_BAR}, {"scatter", KIND_SCATTER}, {"line", KIND_LINE}};
const Named layouts[] = {{"GRC", LAYOUT_GRC}, {"GCR", LAYOUT_GCR}, {"GR", LAYOUT_GR},
                         {"GC", LAYOUT_GC}, {"XY", LAYOUT_XY}};

// Compares whole words without regard to case: "gc" finds GC, not GCR. When nothing matches, value
// keeps what it had, so callers can pass a CommandLine field directly.
template <size_t N>
bool find_named(const Named (&table)[N], const char* word, int16_t& value)
{
    for (const Named& n : table) {
        if (strcasecmp(n.name, word) == 0) {
            value = n.value;
            return true;
        }
    }
    return false;
}

// An option that takes a value reads it, checks it and stores it; null when
// it was taken, else the message.
using TakeValue = const char* (*)(const char* value, CommandLine& line);

const char* take_output(const char* value, CommandLine& line)
{
    // Only an empty next word arrives here empty, as in -o "". A bare -o at the end is refused
    // earlier for lacking a value.
    if (*value == '\0') return refuse("peltrane: %s%s: the file name is empty\n", "-o");
    line.output = value;
    return nullptr;
}

const char* take_kind(const char* value, CommandLine& line)
{
    if (!find_named(kinds, value, line.kind))
        return refuse("peltrane: --kind=%s: the chart kind is bar, scatter or line\n", value);
    return nullptr;
}

const char* take_layout(const char* value, CommandLine& line)
{
    if (!find_named(layouts, value, line.layout))
        return refuse("peltrane: --layout=%s: the layout is GRC, GCR, GR, GC or XY\n", value);
    return nullptr;
}

const Named inputs[] = {{"data", FORMAT_DATA_FILE}, {"csv", FORMAT_CSV}, {"tsv", FORMAT_TSV}};

const char* take_input(const char* value, CommandLine& line)
{
    // The input field is an int but find_named writes an int16_t, so the result passes through a
    // local.
    int16_t format = 0;
    if (!find_named(inputs, value, format))
        return refuse("peltrane: --input=%s: the input is csv, tsv or data\n", value);
    line.input = format;
    return nullptr;
}

const char* take_display(const char* value, CommandLine& line)
{
    if (!find_display_mode(value))
        return refuse("peltrane: --display=%s: not a display mode (see FG_DISPLAY in "
                      "peltrane(1))\n",
                      value);
    line.display = value;
    return nullptr;
}

struct ValueOption {
    const char* name;   // "-o" takes "-o FILE" and "-oFILE"; "--x" takes "--x=V" and "--x V"
    TakeValue take;
};

const ValueOption value_options[] = {
    {"-o", take_output},
    {"--kind", take_kind},
    {"--layout", take_layout},
    {"--display", take_display},
    {"--input", take_input},
};

struct FlagOption {
    const char* name;
    int16_t threed;
};

const FlagOption flag_options[] = {{"--3d", 1}, {"--no-3d", 0}};

// The value glued to the option's name, or null when the word is not this
// option; *separate is set when the value is the next word.
const char* glued_value(const ValueOption& option, const char* word, bool& separate)
{
    // A matching start is not enough: "--kindx=bar" begins with --kind, but the x after it is
    // neither the end nor =, so the result is null and the word ends up as an unknown option.
    size_t n = std::strlen(option.name);
    if (std::strncmp(word, option.name, n) != 0) return nullptr;
    separate = word[n] == '\0';
    // Points at the word's closing NUL, which is not null, so the caller sees a match and then
    // takes the next word instead.
    if (separate) return word + n;
    if (option.name[1] != '-') return word + n;   // -oFILE
    return word[n] == '=' ? word + n + 1 : nullptr;
}

}  // namespace

const char* const* command_line_options()
{
    constexpr size_t count = std::size(value_options) + std::size(flag_options);
    // Filled on the first call and kept for later ones. The extra slot is never written, so it
    // stays null and ends the list.
    static const char* names[count + 1] = {};
    if (names[0] == nullptr) {
        size_t n = 0;
        for (const ValueOption& o : value_options) names[n++] = o.name;
        for (const FlagOption& f : flag_options) names[n++] = f.name;
    }
    return names;
}

const char* parse_command_line(int argc, const char* const* argv, CommandLine& line)
{
    const char* words[3] = {};
    int nwords = 0;
    bool options_ended = false;
    for (int i = 1; i < argc; ++i) {
        const char* word = argv[i];
        // An empty word counts as a file name too, since its first character is not a dash.
        if (options_ended || word[0] != '-' || word[1] == '\0') {
            if (nwords < 3) words[nwords] = word;
            ++nwords;
            continue;
        }
        if (std::strcmp(word, "--") == 0) {
            options_ended = true;
            continue;
        }
        bool known = false;
        for (const FlagOption& f : flag_options) {
            if (std::strcmp(word, f.name) == 0) {
                line.threed = f.threed;
                known = true;
            }
        }
        for (const ValueOption& o : value_options) {
            if (known) break;
            bool separate = false;
            const char* value = glued_value(o, word, separate);
            if (!value) continue;
            known = true;
            if (separate) {
                if (i + 1 >= argc) return refuse("peltrane: %s needs a value\n", o.name);
                // The next word is taken as it stands, even if it starts with a dash: "-o --3d"
                // names the output --3d. Advancing i keeps the loop from reading it again as an
                // option.
                value = argv[++i];
            }
            if (const char* refused = o.take(value, line)) return refused;
        }
        if (!known) return refuse("peltrane: unknown option '%s'\n", word);
    }
    if (nwords >= 1) line.data_file = words[0];
    // Needs the final count, hence after the loop: a third word means no script at all, not just
    // an ignored extra.
    if (nwords == 2) line.script = words[1];
    return nullptr;
}
