// The window monitor: the framebuffer shown in an SDL2 window in the mode's
// palette, scaled by whole-pixel sampling to the largest 4:3 picture the
// window holds (black around it), and the keys typed into the window.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "platform/monitor/break.h"
#include "platform/graphics/framebuffer.h"
#include "platform/monitor/key_text.h"
#include "platform/monitor/keyboard.h"
#include "platform/monitor/monitors.h"
#include "platform/monitor/speaker.h"
#include "platform/graphics/palette.h"
#include "platform/monitor/sdl_library.h"

namespace {

const SdlLibrary* sdl = nullptr;  // loaded when a window is first wanted
SDL_Window* window = nullptr;
SDL_Renderer* renderer = nullptr;
SDL_Texture* texture = nullptr;
int texture_width = 0, texture_height = 0;
uint32_t palette[256];
std::vector<uint32_t> picture;  // the window's pixels, ARGB
std::deque<int> typed;          // keys already decoded, not yet taken

// The 4:3 picture inside a width x height window.
struct Picture {
    int x, y, width, height;
};

Picture picture_rect(int width, int height)
{
    Picture p{0, 0, width, height};
    if (static_cast<long>(width) * 3 >= static_cast<long>(height) * 4)
        p.width = height * 4 / 3;
    else
        p.height = width * 3 / 4;
    p.x = (width - p.width) / 2;
    p.y = (height - p.height) / 2;
    return p;
}

// The smallest 4:3 window that shows every pixel at least once, doubled
// when that is small, and cut to the desktop.
void initial_size(const DisplayMode& mode, int& width, int& height)
{
    width = std::max(mode.width, (mode.height * 4 + 2) / 3);
    width = (width + 3) / 4 * 4;
    if (width < 640)
        width *= 2;
    SDL_Rect usable;
    if (sdl->GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        while (width > 320 && (width > usable.w || width * 3 / 4 > usable.h))
            width = std::max(320, width * 3 / 4 / 4 * 4);
    }
    height = width * 3 / 4;
}

bool ensure_texture(int width, int height)
{
    if (texture && texture_width == width && texture_height == height)
        return true;
    if (texture)
        sdl->DestroyTexture(texture);
    texture = sdl->CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                width, height);
    texture_width = texture ? width : 0;
    texture_height = texture ? height : 0;
    return texture != nullptr;
}

// Paints the framebuffer into the picture at the window's present size.
bool render_picture()
{
    int width = 0, height = 0;
    if (sdl->GetRendererOutputSize(renderer, &width, &height) != 0 || width <= 0 || height <= 0)
        return false;
    if (!ensure_texture(width, height))
        return false;
    picture.assign(static_cast<size_t>(width) * height, 0xFF000000u);
    Picture p = picture_rect(width, height);
    const int fw = framebuffer.width, fh = framebuffer.height;
    if (fw > 0 && fh > 0 && p.width > 0 && p.height > 0) {
        std::vector<int> column(p.width);
        for (int x = 0; x < p.width; ++x)
            column[x] = static_cast<int>(static_cast<long>(x) * fw / p.width);
        for (int y = 0; y < p.height; ++y) {
            int row = fh - 1 - static_cast<int>(static_cast<long>(y) * fh / p.height);
            const uint8_t* src = framebuffer.pixels.data() + static_cast<long>(row) * fw;
            uint32_t* dst = picture.data() + static_cast<long>(p.y + y) * width + p.x;
            for (int x = 0; x < p.width; ++x)
                dst[x] = palette[src[column[x]]];
        }
    }
    sdl->UpdateTexture(texture, nullptr, picture.data(), width * 4);
    sdl->SetRenderDrawColor(renderer, 0, 0, 0, 255);
    sdl->RenderClear(renderer);
    sdl->RenderCopy(renderer, texture, nullptr, nullptr);
    return true;
}

void present_window()
{
    if (renderer && render_picture())
        sdl->RenderPresent(renderer);
}

bool open_window(const DisplayMode& mode, std::string& why)
{
    // Only a window system will do: SDL's other drivers draw to nobody or
    // take over the console.
    // Only those the environment names are tried.
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    std::string drivers = x11 && *x11 ? "x11" : "";
    if (wayland && *wayland)
        drivers += drivers.empty() ? "wayland" : ",wayland";
    if (drivers.empty()) {
        why = "no window system";
        return false;
    }
    sdl = sdl_library();
    if (!sdl) {
        // A window was asked for: say what would give one, once a run.
        static bool told = false;
        if (!told)
            std::fprintf(stderr,
                         "%s: a window needs the SDL2 library, which is not installed: "
                         "sudo apt-get install libsdl2-2.0-0\n",
                         program_invocation_short_name);
        told = true;
        why = "no window system (SDL2 library not found)";
        return false;
    }
    sdl->SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");  // SIGINT is Ctrl-Break, ours
    sdl->SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    sdl->SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
    if (sdl->InitSubSystem(SDL_INIT_VIDEO) != 0) {
        why = std::string("no window (") + sdl->GetError() + ")";
        return false;
    }
    const char* driver = sdl->GetCurrentVideoDriver();
    if (!driver || (std::strcmp(driver, "x11") != 0 && std::strcmp(driver, "wayland") != 0)) {
        why = std::string("no window system (SDL video driver ") + (driver ? driver : "none") + ")";
        sdl->QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    int width, height;
    initial_size(mode, width, height);
    window = sdl->CreateWindow(program_invocation_short_name, SDL_WINDOWPOS_CENTERED,
                              SDL_WINDOWPOS_CENTERED, width, height, SDL_WINDOW_RESIZABLE);
    if (window) {
        renderer = sdl->CreateRenderer(window, -1, 0);
        if (!renderer)
            renderer = sdl->CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!window || !renderer) {
        why = std::string("no window (") + sdl->GetError() + ")";
        if (window)
            sdl->DestroyWindow(window);
        window = nullptr;
        sdl->QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    uint32_t rgb[256];
    mode_palette(mode, rgb);
    for (int i = 0; i < 256; ++i)
        palette[i] = 0xFF000000u | rgb[i];
    typed.clear();
    sdl->StartTextInput();
    present_window();
    return true;
}

void close_window()
{
    // In a signal handler that broke into SDL, leave SDL alone: the window
    // goes with the process.
    if (!window || break_is_asynchronous())
        return;
    sdl->StopTextInput();
    if (texture)
        sdl->DestroyTexture(texture);
    sdl->DestroyRenderer(renderer);
    sdl->DestroyWindow(window);
    texture = nullptr;
    renderer = nullptr;
    window = nullptr;
    texture_width = texture_height = 0;
    sdl->QuitSubSystem(SDL_INIT_VIDEO);
}

bool is_modifier(SDL_Keycode key)
{
    switch (key) {
    case SDLK_LCTRL: case SDLK_RCTRL: case SDLK_LSHIFT: case SDLK_RSHIFT:
    case SDLK_LALT: case SDLK_RALT: case SDLK_LGUI: case SDLK_RGUI:
    case SDLK_CAPSLOCK: case SDLK_NUMLOCKCLEAR: case SDLK_SCROLLLOCK: case SDLK_MODE:
        return true;
    default:
        return false;
    }
}

bool is_keypad_text(SDL_Keycode key, Uint16 mod)
{
    switch (key) {
    case SDLK_KP_DIVIDE: case SDLK_KP_MULTIPLY: case SDLK_KP_MINUS: case SDLK_KP_PLUS:
        return true;
    case SDLK_KP_0: case SDLK_KP_1: case SDLK_KP_2: case SDLK_KP_3: case SDLK_KP_4:
    case SDLK_KP_5: case SDLK_KP_6: case SDLK_KP_7: case SDLK_KP_8: case SDLK_KP_9:
    case SDLK_KP_PERIOD:
        return (mod & KMOD_NUM) != 0;
    default:
        return false;
    }
}

constexpr int NO_KEY = -2;     // the event is no key press of its own
constexpr int BREAK_KEY = -3;  // Ctrl+C or Ctrl+Break

// The key code of a key going down; characters themselves come as text.
int key_down(const SDL_Keysym& k)
{
    const bool ctrl = (k.mod & KMOD_CTRL) != 0;
    switch (k.sym) {
    case SDLK_RETURN: case SDLK_KP_ENTER: return 13;
    case SDLK_ESCAPE: return 27;
    case SDLK_BACKSPACE: return 8;
    case SDLK_TAB: return 9;
    case SDLK_DELETE: return 0;
    case SDLK_PAUSE: case SDLK_CANCEL: return ctrl ? BREAK_KEY : 0;
    default: break;
    }
    if (is_modifier(k.sym))
        return NO_KEY;
    if (ctrl && k.sym == SDLK_c)
        return BREAK_KEY;
    if (ctrl && k.sym >= SDLK_a && k.sym <= SDLK_z)
        return k.sym - SDLK_a + 1;  // control codes, as a PC keyboard gives them
    if (is_keypad_text(k.sym, k.mod))
        return NO_KEY;
    if (k.sym & SDLK_SCANCODE_MASK)
        return 0;  // arrows, function keys and the like
    return NO_KEY;  // a character: it arrives as text
}

// Acts on one event; returns a key when it is one.
int handle_event(const SDL_Event& e)
{
    switch (e.type) {
    case SDL_QUIT:
        raise_break();
        return NO_KEY;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            raise_break();
            break;
        case SDL_WINDOWEVENT_EXPOSED: case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED: case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
            present_window();
            break;
        default:
            break;
        }
        return NO_KEY;
    case SDL_KEYDOWN: {
        int key = key_down(e.key.keysym);
        if (key == BREAK_KEY) {
            raise_break();
            return NO_KEY;
        }
        return key;
    }
    case SDL_TEXTINPUT:
        for (int key : keys_from_utf8(e.text.text))
            typed.push_back(key);
        return NO_KEY;
    default:
        return NO_KEY;
    }
}

int window_key()
{
    if (!sdl)
        return KEY_NONE;
    present_window();
    for (;;) {
        if (!typed.empty()) {
            int key = typed.front();
            typed.pop_front();
            return key;
        }
        SDL_Event e;
        if (!sdl->WaitEvent(&e))
            return KEY_NONE;
        int key = handle_event(e);
        if (key != NO_KEY)
            return key;
    }
}

}  // namespace

const Monitor window_monitor = {"window", open_window, close_window, present_window,
                                window_key, true, speaker_prepare};

bool window_source_pixel(int x, int y, int width, int height, int& fx, int& fy)
{
    Picture p = picture_rect(width, height);
    if (x < p.x || x >= p.x + p.width || y < p.y || y >= p.y + p.height)
        return false;
    fx = static_cast<int>(static_cast<long>(x - p.x) * framebuffer.width / p.width);
    fy = framebuffer.height - 1 -
         static_cast<int>(static_cast<long>(y - p.y) * framebuffer.height / p.height);
    return true;
}

bool window_read_pixels(std::vector<uint32_t>& rgb, int& width, int& height)
{
    if (!renderer || !render_picture())
        return false;
    width = texture_width;
    height = texture_height;
    rgb.assign(static_cast<size_t>(width) * height, 0);
    bool ok = sdl->RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, rgb.data(),
                                   width * 4) == 0;
    sdl->RenderPresent(renderer);
    for (uint32_t& p : rgb)
        p &= 0xFFFFFF;
    return ok;
}

uint32_t window_colour(int index)
{
    return palette[index & 0xFF] & 0xFFFFFF;
}

void window_set_size(int width, int height)
{
    if (window)
        sdl->SetWindowSize(window, width, height);
}
