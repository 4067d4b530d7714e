// The chart program's beep.
#pragma once

void beep();

// What beep sounds: the speaker; tests count beeps with their own.
extern void (*beep_sound)();
