// The one-line text prompt and the bad value message, each in a window of
// its own over the chart.
#pragma once

// Which characters a prompt takes, by the place in the answer where each
// would stand; a refused key beeps, and a refused character of a script's
// answer is dropped with a beep.
using PromptTakes = bool (*)(unsigned char c, int position);
// 1 with an answer in text, 0 when cancelled (text unchanged). An answer
// holds at most max_length characters, and no more than the window shows
// (68); a script's longer answer is cut, with a line on standard error.
// Without takes (numbers) every printable ASCII character is taken; a text
// prompt (with takes) also takes the code page 437 characters above ASCII,
// as UTF-8 keys arrive, and reads a UTF-8 script answer as those characters.
int prompt_input(const char* prompt, char* text, int max_length, PromptTakes takes = nullptr);
// The same for a file name: a Linux path of up to FILE_NAME_CHARS bytes
// (printable ASCII), its field scrolling within the window; text holds
// FILE_NAME_CHARS + 1.
constexpr int FILE_NAME_CHARS = 255;
int prompt_file_name(const char* prompt, char* text);
// Beeps, shows "Bad value, press any key to continue" until a key; 0.
int bad_value_message();
