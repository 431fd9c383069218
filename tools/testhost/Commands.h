#pragma once

#include "CommandLine.h"

#include <ostream>

namespace ampliora::host
{
// Runs one parsed command, writing its report to out; throws HostError on failure.
void runCommand (const CommandLine& commandLine, std::ostream& out);

} // namespace ampliora::host
