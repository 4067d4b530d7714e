// The beep: the speaker unless a test put its own sound in place.
#include "chart/screen/beep.h"

#include "platform/monitor/speaker.h"

void (*beep_sound)() = speaker_beep;

void beep()
{
    beep_sound();
}
