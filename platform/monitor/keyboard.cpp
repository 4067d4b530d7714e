// The keyboard: a test's fake keys first, else the monitor's keys.
#include <string>

#include "platform/monitor/keyboard.h"
#include "platform/graphics/monitor.h"

namespace {

bool faking = false;
std::string fake_keys;
size_t fake_next = 0;

}  // namespace

void keyboard_fake(const char* keys, int count)
{
    faking = keys && count > 0;
    // The count, not a closing zero, sets the length, so a key of code 0 can be queued.
    fake_keys.assign(faking ? keys : "", faking ? static_cast<size_t>(count) : 0);
    fake_next = 0;
}

int keyboard_wait_key()
{
    const Monitor* monitor = current_monitor();
    if (faking) {
        // The monitor's own wait is skipped while faking, even once the queue is empty, so the
        // picture has to be shown from here.
        if (monitor)
            monitor->present();
        if (fake_next < fake_keys.size())
            return static_cast<unsigned char>(fake_keys[fake_next++]);
        return KEY_NONE;
    }
    return monitor ? monitor->wait_key() : KEY_NONE;
}
