// The speaker: a short tone through the sound device, the terminal bell, or
// silence, whichever is available first.
#pragma once

void speaker_beep();
