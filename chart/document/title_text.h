// Which bytes a title can hold so that a saved data file reads it back
// unchanged; the title editor refuses the others.
#pragma once

// A backslash would join the next line onto the title, a carriage return
// before the line end is dropped, and a line feed or NUL would end it.
inline bool title_byte_saves(unsigned char c)
{
    return c != '\\' && c != '\r' && c != '\n' && c != '\0';
}

// A floating title's text is read from its first non-blank character, so it
// cannot begin with a blank (and so cannot be blanks only).
inline bool float_title_byte_saves(unsigned char c, int position)
{
    bool blank = c == ' ' || c == '\t' || c == '\v' || c == '\f';
    return title_byte_saves(c) && (position > 0 || !blank);
}
