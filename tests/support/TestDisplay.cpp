/*
 * Answers whether the GUI tests can reach an X display, and whether a missing one must fail them.
 */
#include "support/TestDisplay.h"

#include <X11/Xlib.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace testsupport
{
bool displayAvailable()
{
    static const bool available = []
    {
        // Checked once per process: up to ten attempts, 200 ms apart, about two seconds in all.
        for (int attempt = 0; attempt < 10; ++attempt)
        {
            if (auto* display = XOpenDisplay (nullptr))
            {
                XCloseDisplay (display);
                return true;
            }
            std::this_thread::sleep_for (std::chrono::milliseconds (200));
        }
        return false;
    }();
    return available;
}

bool displayRequired()
{
    const char* value = std::getenv ("AMPLIORA_REQUIRE_DISPLAY");
    // Only the exact value "1" counts; any other value, or an unset variable, means a display is
    // not required.
    return value != nullptr && std::strcmp (value, "1") == 0;
}
} // namespace testsupport
