// The one-line text prompt and the bad value message, each in a window of
// its own over the chart.
#pragma once

// 1 with an answer in text, 0 when cancelled (text unchanged). An answer
// holds at most max_length characters, and no more than the window shows
// (68); a script's longer answer is cut, with a line on standard error.
int prompt_input(const char* prompt, char* text, int max_length);
// The same for a file name: a Linux path of up to FILE_NAME_CHARS bytes,
// its field scrolling within the window; text holds FILE_NAME_CHARS + 1.
constexpr int FILE_NAME_CHARS = 255;
int prompt_file_name(const char* prompt, char* text);
// Beeps, shows "Bad value, press any key to continue" until a key; 0.
int bad_value_message();
