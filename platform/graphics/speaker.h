// The speaker: a short tone through the sound device, the terminal bell, or
// silence, whichever is available first.
#pragma once

void speaker_beep();
// Finds the sound device ahead of the first beep, so that the beep itself
// never waits for it (graphics_init calls it).
void speaker_prepare();
