/*
 * Turns on Xlib thread support and installs an error handler that discards every X error.
 */
#include "HeadlessX.h"

#include <X11/Xlib.h>

namespace ampliora::host
{
namespace
{
int ignoreXError (Display*, XErrorEvent*) { return 0; }
} // namespace

void prepareXlibForConsoleUse()
{
    XInitThreads();
    XSetErrorHandler (ignoreXError);
}

} // namespace ampliora::host
