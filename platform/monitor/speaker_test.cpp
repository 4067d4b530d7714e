// Tests of the speaker where there is neither a sound device nor a terminal.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/monitor/speaker.h"

namespace {

TEST(Speaker, SilentWithoutASoundDeviceOrATerminal)
{
    setenv("SDL_AUDIODRIVER", "dummy", 1);  // plays to nobody: not a device
    int pipe_ends[2];
    ASSERT_EQ(pipe(pipe_ends), 0);
    int saved_out = dup(STDOUT_FILENO), saved_err = dup(STDERR_FILENO);
    dup2(pipe_ends[1], STDOUT_FILENO);
    dup2(pipe_ends[1], STDERR_FILENO);
    speaker_beep();
    speaker_beep();
    dup2(saved_out, STDOUT_FILENO);
    dup2(saved_err, STDERR_FILENO);
    close(saved_out);
    close(saved_err);
    close(pipe_ends[1]);
    fcntl(pipe_ends[0], F_SETFL, O_NONBLOCK);
    char buffer[16];
    EXPECT_LE(read(pipe_ends[0], buffer, sizeof buffer), 0);  // no bell written to a pipe
    close(pipe_ends[0]);
    unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
