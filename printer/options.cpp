// Reads the printing utility's options and names from its arguments.
#include "printer/options.h"

#include <cctype>
#include <cstring>
#include <string>

// Turns the argument list into a CommandLine in one pass, then checks the combinations that depend
// on the whole line. Each argument is tried as a long option, then as a letter option looked up in
// a table, and last as a name. The names are pointers into argv, so argv must outlive the result.
const char USAGE_TEXT[] = "Usage:\n tasselin mspfile [outfile] [/I /P /Sx /Lx /F0 /H /D]\n";

namespace {

// Decimal value after the letter: blanks and a sign allowed, stops at the
// first non-digit, no digits give 0. Kept to 16 bits like the settings.
int16_t option_number(const char* text)
{
    while (*text == ' ' || *text == '\t') ++text;
    bool negative = false;
    if (*text == '+' || *text == '-') negative = *text++ == '-';
    uint16_t value = 0;
    // Wraps modulo 65536 at each digit: 70000 becomes 4464.
    for (; std::isdigit(static_cast<unsigned char>(*text)); ++text)
        value = uint16_t(value * 10u + unsigned(*text - '0'));
    if (negative) value = uint16_t(0u - value);
    return int16_t(value);
}

struct OptionLetter {
    char letter;
    int16_t PrintSettings::*setting;
    bool takes_number;  // otherwise the letter sets the setting to 1
};

const OptionLetter option_letters[] = {
    {'I', &PrintSettings::esc2_after_spacing, false},
    {'P', &PrintSettings::rotate_8dot, false},
    {'H', &PrintSettings::rotate_24dot, false},
    {'D', &PrintSettings::single_density, false},
    {'S', &PrintSettings::margin_spaces, true},
    {'L', &PrintSettings::line_spacing, true},
    {'F', &PrintSettings::line_feed, true},
};

}  // namespace

// A lone "-" or "/" also counts as an option here; an empty argument does not.
bool is_option(const char* argument)
{
    return (argument[0] == '/' || argument[0] == '-') && std::strchr(argument + 1, '/') == nullptr;
}

bool apply_option(const char* option, PrintSettings& settings)
{
    if (option[0] == '\0' || option[1] == '\0') return false;
    char letter = char(std::toupper(static_cast<unsigned char>(option[1])));
    for (const OptionLetter& entry : option_letters) {
        if (entry.letter != letter) continue;
        // Text after a letter without a number is dropped, so "/Pxyz" acts as "/P".
        settings.*entry.setting = entry.takes_number ? option_number(option + 2) : int16_t(1);
        return true;
    }
    return false;
}

CommandLine parse_command_line(int argc, const char* const* argv)
{
    static const char preview[] = "--preview=";
    CommandLine line;
    for (int i = 1; i < argc; ++i) {
        const char* argument = argv[i];
        // The long options must be tested before is_option, which would take "--preview=p.png" for
        // an unknown letter "-" and "--preview=out/p.png" for a name.
        if (std::strncmp(argument, preview, sizeof preview - 1) == 0) {
            line.preview_name = argument + sizeof preview - 1;
            if (*line.preview_name == '\0') line.error = "--preview needs a file name";
        } else if (std::strcmp(argument, "--from-printer-file") == 0) {
            // The lone dash is kept from is_option so that it can serve as a name.
            line.from_printer_file = true;
        } else if (std::strcmp(argument, "-") != 0 && is_option(argument)) {
            if (!apply_option(argument, line.settings)) line.ignored.push_back(argument);
        } else if (line.msp_name == nullptr) {
            line.msp_name = argument;
        } else if (!line.output_given) {
            line.output_name = argument;
            line.output_given = true;
        } else if (line.error.empty()) {
            // Only the first surplus name is reported.
            line.error = std::string("more than two file names (") + argument + ")";
        }
    }
    // Checked after the loop because options may stand in any order; an earlier error is kept.
    if (line.error.empty() && line.from_printer_file && line.preview_name == nullptr)
        line.error = "--from-printer-file needs --preview=FILE.png";
    if (line.error.empty() && line.preview_name != nullptr && line.output_given)
        line.error = std::string("--preview writes no printer bytes, so no output name (") + line.output_name + ")";
    return line;
}
