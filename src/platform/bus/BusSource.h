#pragma once
// Live bus sources: a CAN adapter through Qt Serial Bus, a gateway's TCP connection or datagrams,
// a serial gateway. Each hands what it receives to a capture and never sends anything: no CAN
// frame is written, and sockets and serial ports are opened for reading only.
//
// The windows and the command line reach the sources through Make_Bus_Source, which tests may
// replace.

#include "core/buslog/BusCapture.h"
#include "core/buslog/BusSourceSpec.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace cf::platform {

class BusSource : public QObject {
    Q_OBJECT
public:
    BusSource(BusCapture& capture, QString name, QObject* parent = nullptr)
        : QObject(parent), capture_(capture), name_(std::move(name)) {}

    // Starts receiving. Reports Opened, or Failed, then or later (a TCP connection waits up to
    // kTcpConnectTimeoutMs).
    virtual void Open() = 0;
    // Stops receiving; nothing more reaches the capture and no signal follows.
    virtual void Close() = 0;

    const QString& Name() const { return name_; }
    bool Is_Open() const { return open_; }

signals:
    void Opened();
    // The source could not be opened: nothing was received.
    void Failed(const QString& reason);
    // The source went away after opening (connection closed, adapter unplugged): the capture
    // keeps what was received.
    void Lost(const QString& reason);

protected:
    void Set_Opened();
    void Set_Failed(const QString& reason);
    void Set_Lost(const QString& reason);

    BusCapture& capture_;

private:
    QString name_;
    bool open_ = false;
    bool ended_ = false;
};

inline constexpr int kTcpConnectTimeoutMs = 4000;

// The real sources.
std::unique_ptr<BusSource> Open_Real_Bus_Source(const BusSourceSpec& chosen, BusCapture& capture);

// Creates the source chosen (not opened yet); the real sources unless a test replaced it.
using BusSourceFactory =
    std::function<std::unique_ptr<BusSource>(const BusSourceSpec& chosen, BusCapture& capture)>;
extern BusSourceFactory Make_Bus_Source;

// A CAN bus plugin of Qt Serial Bus and the interfaces it lists now.
struct CanAdapterPlugin {
    std::string plugin;
    std::vector<std::string> interfaces;
};
// Every plugin present, with its interfaces (none when the plugin lists none or fails).
std::vector<CanAdapterPlugin> List_Can_Adapters();

// The serial ports present, as device paths.
std::vector<std::string> List_Serial_Ports();

} // namespace cf::platform
