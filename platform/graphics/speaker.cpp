// The speaker: the terminal bell when a terminal is there, else silence.
#include <unistd.h>

#include "platform/graphics/speaker.h"

void speaker_beep()
{
    int fd = isatty(STDERR_FILENO) ? STDERR_FILENO : isatty(STDOUT_FILENO) ? STDOUT_FILENO : -1;
    if (fd >= 0) {
        ssize_t written = write(fd, "\a", 1);
        (void)written;
    }
}
