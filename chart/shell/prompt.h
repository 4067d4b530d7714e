// The one-line text prompt and the bad value message, each in a window of
// its own over the chart.
#pragma once

// 1 with an answer in text, 0 when cancelled (text unchanged).
int prompt_input(const char* prompt, char* text, int max_length);
// Beeps, shows "Bad value, press any key to continue" until a key; 0.
int bad_value_message();
