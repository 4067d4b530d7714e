// Reads the printing utility's options and names from its arguments.
#include "printer/options.h"

#include <cctype>
#include <cstring>

const char USAGE_TEXT[] = "Usage:\n TASSELIN mspfile [outfile] [/I /P /Sx /Lx /F0 /H /D]";

namespace {

// Decimal value after the letter: blanks and a sign allowed, stops at the
// first non-digit, no digits give 0. Kept to 16 bits like the settings.
int16_t option_number(const char* text)
{
    while (*text == ' ' || *text == '\t') ++text;
    bool negative = false;
    if (*text == '+' || *text == '-') negative = *text++ == '-';
    uint16_t value = 0;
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

bool is_option(const char* argument)
{
    return (argument[0] == '/' || argument[0] == '-') && std::strchr(argument + 1, '/') == nullptr;
}

void apply_option(const char* option, PrintSettings& settings)
{
    if (option[0] == '\0' || option[1] == '\0') return;
    char letter = char(std::toupper(static_cast<unsigned char>(option[1])));
    for (const OptionLetter& entry : option_letters) {
        if (entry.letter != letter) continue;
        settings.*entry.setting = entry.takes_number ? option_number(option + 2) : int16_t(1);
        return;
    }
}

CommandLine parse_command_line(int argc, const char* const* argv)
{
    CommandLine line;
    for (int i = 1; i < argc; ++i) {
        const char* argument = argv[i];
        if (is_option(argument))
            apply_option(argument, line.settings);
        else if (line.msp_name == nullptr)
            line.msp_name = argument;
        else
            line.output_name = argument;
    }
    return line;
}
