#pragma once
// Listening to a live source for a while, for cf40718 listen and cf40718 devices SOURCE: the
// capture takes what the source hands over until the time is up, Ctrl+C, the source is lost or
// the capture is full. Needs a QCoreApplication.

#include "core/buslog/BusCapture.h"
#include "platform/bus/BusSource.h"

#include <QString>

namespace cf::cli {

struct Command;

struct Listened {
    bool failed = false; // could not be opened
    QString reason;      // why it could not be opened, or why it ended early
};

// Listens for `seconds` from the moment the source is open; says on standard error, as `cmd`,
// that it listens.
Listened Listen(const Command& cmd, platform::BusSource& source, const BusCapture& capture,
                int seconds);

} // namespace cf::cli
