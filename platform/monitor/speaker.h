// The speaker: a short tone through the sound device while the picture is in
// a window; else the terminal bell, or silence.
#pragma once

void speaker_beep();
// Finds the sound device ahead of the first beep, so that the beep itself
// never waits for it (graphics_init calls it when it opens a window).
void speaker_prepare();
