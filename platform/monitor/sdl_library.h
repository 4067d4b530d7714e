// SDL2, loaded only when a window or the sound device is wanted: the program
// starts without the window system's and the sound system's libraries, and
// runs where they are not installed at all.
#pragma once

#include <SDL.h>

// Every SDL function the window monitor and the speaker call.
#define SDL_LIBRARY_FUNCTIONS(X)                                                     \
    X(SetHint) X(GetError) X(InitSubSystem) X(QuitSubSystem)                         \
    X(GetCurrentVideoDriver) X(GetDisplayUsableBounds) X(CreateWindow)               \
    X(DestroyWindow) X(SetWindowSize) X(CreateRenderer) X(DestroyRenderer)           \
    X(GetRendererOutputSize) X(CreateTexture) X(DestroyTexture) X(UpdateTexture)     \
    X(SetRenderDrawColor) X(RenderClear) X(RenderCopy) X(RenderPresent)              \
    X(RenderReadPixels) X(StartTextInput) X(StopTextInput) X(WaitEvent)              \
    X(GetCurrentAudioDriver) X(OpenAudioDevice) X(PauseAudioDevice)                  \
    X(GetQueuedAudioSize) X(QueueAudio)

struct SdlLibrary {
#define SDL_LIBRARY_FIELD(name) decltype(&SDL_##name) name;
    SDL_LIBRARY_FUNCTIONS(SDL_LIBRARY_FIELD)
#undef SDL_LIBRARY_FIELD
};

// The functions, loaded at the first call; null when the library or one of
// them is missing (then there is no window system and no sound device).
const SdlLibrary* sdl_library();
