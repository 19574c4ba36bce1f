#pragma once
// The Qt side of the live bus tests: waiting on the event loop, a port on 127.0.0.1 that nobody
// listens on, and a virtualcan bus of the test's own with a client that plays the boat's traffic.
// Only tests that link Qt Serial Bus include this; the core tests take BusTraffic.h alone.

#include "support/BusTraffic.h"

#include <QByteArray>
#include <QCanBus>
#include <QCanBusDevice>
#include <QCanBusFrame>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QString>
#include <QTcpServer>
#include <functional>
#include <memory>

namespace cf::test {

// Runs the event loop until `done` or ten seconds have passed; gives `done()`.
inline bool Wait_For(const std::function<bool()>& done) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

// A port nobody listens on now.
inline quint16 Free_Port() {
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    return s.serverPort();
}

// The interface of a virtualcan bus of the test's own: the first client starts its server on a
// free port of 127.0.0.1.
inline QString Own_Virtual_Can() {
    return QStringLiteral("tcp://127.0.0.1:%1/can0").arg(Free_Port());
}

// A client of the bus on `iface`, connected; null when it could not connect.
inline std::unique_ptr<QCanBusDevice> Connect_Virtual_Can(const QString& iface) {
    std::unique_ptr<QCanBusDevice> device(
        QCanBus::instance()->createDevice(QStringLiteral("virtualcan"), iface));
    if (!device || !device->connectDevice()) return nullptr;
    if (!Wait_For([&] { return device->state() == QCanBusDevice::ConnectedState; })) return nullptr;
    return device;
}

// A frame of the traffic as Qt Serial Bus writes it, with its 29-bit identifier.
inline QCanBusFrame Can_Frame(const TrafficFrame& f) {
    QCanBusFrame q(
        f.id, QByteArray(reinterpret_cast<const char*>(f.data.data()), qsizetype(f.data.size())));
    q.setExtendedFrameFormat(true);
    return q;
}

} // namespace cf::test
