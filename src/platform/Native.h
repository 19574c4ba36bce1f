#pragma once
// The running system's implementation of each OS service, for the programs' main functions:
// Linux and Windows each define these in their own file.

#include "platform/Pinger.h"
#include "platform/PortProbe.h"
#include "platform/ProcessLauncher.h"
#include "platform/UrlOpener.h"

#include <memory>

namespace cf::platform {

std::unique_ptr<ProcessLauncher> Native_Process_Launcher();
std::unique_ptr<PortProbe> Native_Port_Probe();
std::unique_ptr<Pinger> Native_Pinger();
std::unique_ptr<UrlOpener> Native_Url_Opener();

} // namespace cf::platform
