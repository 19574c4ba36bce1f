#pragma once
// The OS services the windows use, each behind an interface from src/platform. main.cpp wires
// the real implementations; tests put fakes in their place. A null service means "not there".

namespace cf::platform {
class UrlOpener;
class ProcessLauncher;
class PortProbe;
class Pinger;
class HttpClient;
class Trash;
} // namespace cf::platform

namespace cf::ui {

struct Services {
    platform::UrlOpener* urls = nullptr;
    platform::ProcessLauncher* launcher = nullptr;
    platform::PortProbe* ports = nullptr;
    platform::Pinger* pinger = nullptr;
    platform::HttpClient* http = nullptr;
    platform::Trash* trash = nullptr; // none: deleting asks again and removes for good
};

} // namespace cf::ui
