#pragma once

// The X display of the GUI tests. Without one they skip, except where the test command started
// its own display and said so (AMPLIORA_REQUIRE_DISPLAY=1): there a missing display is a fault.

#include <gtest/gtest.h>

namespace testsupport
{
// True when an X display answers. A busy Xvfb may refuse a connection for a moment, so this
// tries a few times before it gives up; the answer is kept for the process.
bool displayAvailable();

bool displayRequired();
} // namespace testsupport

// For a test body or SetUp: skips (or fails, where a display was promised) without a display.
#define AMPLIORA_NEED_DISPLAY(what)                                                                          \
    do                                                                                                       \
    {                                                                                                        \
        if (!::testsupport::displayAvailable())                                                              \
        {                                                                                                    \
            if (::testsupport::displayRequired())                                                            \
                GTEST_FAIL() << "No X display reachable, though the test command started one";               \
            GTEST_SKIP() << "No X display reachable: start Xvfb and export DISPLAY to run " << what;         \
        }                                                                                                    \
    } while (false)
