// The speaker: with the picture in a window, a square wave of 1193182 / 1000
// Hz for 60 ms through the sound device when a real one opens; otherwise (no
// window, no device) the terminal bell when standard error or output is a
// terminal; else silence. The tone is queued, so the program never waits for
// it. Without a window the sound device is never opened: that takes about
// 100 ms, and a user at a terminal hears the terminal's own bell.
#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <vector>

#include "platform/graphics/graphics.h"
#include "platform/monitor/sdl_library.h"
#include "platform/monitor/speaker.h"

namespace {

constexpr int sample_rate = 44100;
constexpr double tone_hz = 1193182.0 / 1000.0;
constexpr int tone_ms = 60;

enum class Sound { untried, device, none };
Sound sound = Sound::untried;
const SdlLibrary* sdl = nullptr;  // loaded when the sound device is first opened
SDL_AudioDeviceID device = 0;
std::vector<int16_t> tone;

// The sound libraries report missing cards on standard error; the user
// learns nothing from that, so it goes to /dev/null while the device opens.
bool open_sound_quietly();

bool open_sound()
{
    int saved_err = dup(STDERR_FILENO);
    int null = open("/dev/null", O_WRONLY);
    if (saved_err >= 0 && null >= 0)
        dup2(null, STDERR_FILENO);
    if (null >= 0)
        close(null);
    bool ok = open_sound_quietly();
    if (saved_err >= 0) {
        dup2(saved_err, STDERR_FILENO);
        close(saved_err);
    }
    return ok;
}

bool open_sound_quietly()
{
    sdl = sdl_library();
    if (!sdl)
        return false;
    if (sdl->InitSubSystem(SDL_INIT_AUDIO) != 0)
        return false;
    // The dummy and disk drivers play to nobody: no device at all.
    const char* driver = sdl->GetCurrentAudioDriver();
    if (!driver || !std::strcmp(driver, "dummy") || !std::strcmp(driver, "disk")) {
        sdl->QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = sample_rate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 512;
    device = sdl->OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device == 0) {
        sdl->QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    int samples = sample_rate * tone_ms / 1000;
    tone.resize(samples);
    for (int i = 0; i < samples; ++i) {
        double phase = i * tone_hz / sample_rate;
        tone[i] = (phase - static_cast<long>(phase)) < 0.5 ? 6000 : -6000;
    }
    sdl->PauseAudioDevice(device, 0);
    return true;
}

void terminal_bell()
{
    int fd = isatty(STDERR_FILENO) ? STDERR_FILENO : isatty(STDOUT_FILENO) ? STDOUT_FILENO : -1;
    if (fd >= 0) {
        ssize_t written = write(fd, "\a", 1);
        (void)written;
    }
}

}  // namespace

void speaker_prepare()
{
    if (sound == Sound::untried)
        sound = open_sound() ? Sound::device : Sound::none;
}

void speaker_beep()
{
    if (sound == Sound::untried && graphics_in_window())
        speaker_prepare();
    if (sound != Sound::device) {
        terminal_bell();
        return;
    }
    // Beeps in quick succession do not pile up beyond one tone's length.
    if (sdl->GetQueuedAudioSize(device) < tone.size() * sizeof tone[0])
        sdl->QueueAudio(device, tone.data(), static_cast<Uint32>(tone.size() * sizeof tone[0]));
}
