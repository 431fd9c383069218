#pragma once

namespace ampliora::host
{
// Makes Xlib safe for a console program that may run under Xvfb without a window manager:
// thread support, and an error handler that ignores errors instead of Xlib's default exit(1).
// Call first in main, before JUCE touches X.
void prepareXlibForConsoleUse();

} // namespace ampliora::host
