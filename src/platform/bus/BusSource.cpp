/*
 * Receives from four kinds of transport and hands what arrives to one BusCapture.
 * Open_Real_Bus_Source builds a source from the spec's kind; Open then ties the Qt device's
 * signals to lambdas, most of which lead to the class's Read. Opening and ending are reported
 * through Set_Opened, Set_Failed and Set_Lost of the base, whose two flags decide which signal
 * goes out. Each Close cuts the signal connections before shutting the device, so that a wanted
 * stop is not reported as a loss. The CAN source passes on frames, the others raw bytes.
 */
#include "platform/bus/BusSource.h"

#include <QCanBus>
#include <QCanBusDevice>
#include <QCanBusFrame>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QNetworkDatagram>
#include <QSerialPort>
#include <QSerialPortInfo>
#include <QTcpSocket>
#include <QTimer>
#include <QUdpSocket>

namespace cf::platform {

// May be called twice for one opening, as CanAdapterSource does from its state slot and again at
// the end of Open; open_ keeps the signal to one. After an end it does nothing.
void BusSource::Set_Opened() {
    if (open_ || ended_) return;
    open_ = true;
    emit Opened();
}

// The first end wins and open_ picks the signal: Lost after an opening, Failed before one. ended_
// is not reset, so a source object reports one end in its life, and listening again needs a new
// object.
void BusSource::Set_Failed(const QString& reason) {
    if (ended_) return;
    ended_ = true;
    if (open_) {
        open_ = false;
        emit Lost(reason);
    } else {
        emit Failed(reason);
    }
}

// Before Set_Opened this comes out as Failed, because the state decides and not the caller's
// choice of method.
void BusSource::Set_Lost(const QString& reason) {
    Set_Failed(reason);
}

namespace {

// The frame as the learner takes it, or why it gives nothing to learn.
bool To_Frame(const QCanBusFrame& q, CanFrame& f, LogSkip& why) {
    if (q.frameType() == QCanBusFrame::ErrorFrame) {
        why = LogSkip::ErrorFrame;
        return false;
    }
    if (q.frameType() == QCanBusFrame::RemoteRequestFrame) {
        why = LogSkip::RemoteRequest;
        return false;
    }
    if (q.frameType() != QCanBusFrame::DataFrame) {
        why = LogSkip::NotAFrame;
        return false;
    }
    // Tested before the identifier's length, so an FD frame with a 29-bit identifier is skipped as
    // CanFd and one with an 11-bit identifier gets the same reason.
    if (q.hasFlexibleDataRateFormat()) {
        why = LogSkip::CanFd;
        return false;
    }
    if (!q.hasExtendedFrameFormat()) {
        why = LogSkip::StandardId;
        return false;
    }
    const QByteArray payload = q.payload();
    if (payload.size() > 8) {
        why = LogSkip::BadData;
        return false;
    }
    // Keeps the 29 bits of an extended identifier.
    f.id = q.frameId() & 0x1FFFFFFF;
    f.length = static_cast<uint8_t>(payload.size());
    for (int i = 0; i < payload.size(); ++i)
        f.data[static_cast<size_t>(i)] = static_cast<uint8_t>(payload[i]);
    return true;
}

// The one source that gets whole frames from Qt, so it needs no End_Stream.
class CanAdapterSource : public BusSource {
public:
    // The name is made from `chosen`, not spec_, because the base is constructed before the
    // members.
    CanAdapterSource(const BusSourceSpec& chosen, BusCapture& capture)
        : BusSource(capture, QString::fromStdString(Bus_Source_Text(chosen))), spec_(chosen) {}
    // Close has to run here, while the members it uses still exist; after an earlier Close it
    // returns at once.
    ~CanAdapterSource() override { Close(); }

    void Open() override {
        QString error;
        device_.reset(QCanBus::instance()->createDevice(
            QString::fromStdString(spec_.plugin), QString::fromStdString(spec_.interface), &error));
        if (!device_) {
            Set_Failed(error.isEmpty() ? QStringLiteral("no such CAN plugin") : error);
            return;
        }
        // SocketCAN interfaces get their bit rate from the system (ip link); the others here.
        if (spec_.plugin != "socketcan")
            device_->setConfigurationParameter(QCanBusDevice::BitRateKey, kCanBitRate);
        // The slots are connected before connectDevice, since the state may change or an error be
        // reported during that call.
        connect(device_.get(), &QCanBusDevice::framesReceived, this, [this] { Read(); });
        connect(device_.get(), &QCanBusDevice::stateChanged, this,
                [this](QCanBusDevice::CanBusDeviceState s) {
                    if (s == QCanBusDevice::ConnectedState) Set_Opened();
                    // An unconnected state before the opening is passed over here; the error slot
                    // or a false connectDevice reports that case with the device's own text.
                    if (s == QCanBusDevice::UnconnectedState && Is_Open())
                        Set_Lost(QStringLiteral("the adapter was disconnected"));
                });
        connect(device_.get(), &QCanBusDevice::errorOccurred, this,
                [this](QCanBusDevice::CanBusError e) {
                    // Until the source is open any error ends it. Afterwards only a connection
                    // error does, so a read error leaves the source listening.
                    if (e == QCanBusDevice::ConnectionError || !Is_Open())
                        Set_Failed(device_->errorString());
                });
        if (!device_->connectDevice()) {
            Set_Failed(device_->errorString());
            return;
        }
        // Covers a device that is connected when connectDevice returns; if the slot has already
        // reported it, Set_Opened does nothing.
        if (device_->state() == QCanBusDevice::ConnectedState) Set_Opened();
    }

    void Close() override {
        if (!device_) return;
        // Must precede disconnectDevice, whose change to the unconnected state would otherwise be
        // reported as Lost.
        device_->disconnect(this);
        device_->disconnectDevice();
        device_.reset();
    }

private:
    void Read() {
        if (!device_) return;
        for (const QCanBusFrame& q : device_->readAllFrames()) {
            CanFrame f;
            LogSkip why = LogSkip::NotAFrame;
            // A refused frame is still passed on as its reason, so the capture learns of each
            // frame read.
            if (To_Frame(q, f, why))
                capture_.Add_Frame(f);
            else
                capture_.Add_Skip(why);
        }
    }

    BusSourceSpec spec_;
    std::unique_ptr<QCanBusDevice> device_;
};

// Bytes arrive with no regard to line ends, so the capture is told by End_Stream when no more will
// follow.
class TcpSource : public BusSource {
public:
    TcpSource(const BusSourceSpec& chosen, BusCapture& capture)
        : BusSource(capture, QString::fromStdString(Bus_Source_Text(chosen))), spec_(chosen) {}
    ~TcpSource() override { Close(); }

    void Open() override {
        socket_ = std::make_unique<QTcpSocket>();
        timer_.setSingleShot(true);
        connect(&timer_, &QTimer::timeout, this, [this] {
            if (!socket_) return;
            // Cut off first, so that abort cannot reach the other slots and the timeout stays the
            // reason given.
            socket_->disconnect(this);
            socket_->abort();
            Set_Failed(
                QStringLiteral("no connection within %1 s").arg(kTcpConnectTimeoutMs / 1000));
        });
        connect(socket_.get(), &QTcpSocket::connected, this, [this] {
            timer_.stop();
            Set_Opened();
        });
        connect(socket_.get(), &QTcpSocket::readyRead, this, [this] { Read(); });
        connect(socket_.get(), &QTcpSocket::disconnected, this, [this] { Ended(); });
        connect(socket_.get(), &QTcpSocket::errorOccurred, this,
                [this](QAbstractSocket::SocketError) {
                    // When the gateway closes, Qt can emit both errorOccurred and disconnected.
                    // Both lead to Ended, and ended_ in the base lets one Lost through.
                    if (Is_Open()) {
                        Ended();
                    } else {
                        timer_.stop();
                        Set_Failed(socket_->errorString());
                    }
                });
        timer_.start(kTcpConnectTimeoutMs);
        // Read only: nothing is ever written to the gateway.
        socket_->connectToHost(QString::fromStdString(spec_.host), spec_.port, QIODevice::ReadOnly);
    }

    void Close() override {
        timer_.stop();
        if (!socket_) return;
        socket_->disconnect(this);
        // What the socket has buffered must be taken before abort, which throws it away, and
        // before End_Stream, which closes the stream for the capture.
        Read();
        capture_.End_Stream();
        socket_->abort();
        socket_.reset();
    }

private:
    void Read() {
        if (!socket_) return;
        // Empties the buffer in pieces of at most 65536 bytes: 150000 bytes waiting take three
        // reads, the last of 18928.
        while (socket_->bytesAvailable() > 0) {
            const QByteArray bytes = socket_->read(64 * 1024);
            if (bytes.isEmpty()) break;
            capture_.Add_Bytes(std::string_view(bytes.constData(), size_t(bytes.size())));
        }
    }
    void Ended() {
        Read();
        capture_.End_Stream();
        Set_Lost(QStringLiteral("the gateway closed the connection"));
    }

    BusSourceSpec spec_;
    std::unique_ptr<QTcpSocket> socket_;
    QTimer timer_;
};

// Each datagram goes to the capture as a unit, so there is no stream to end in Close.
class UdpSource : public BusSource {
public:
    UdpSource(const BusSourceSpec& chosen, BusCapture& capture)
        : BusSource(capture, QString::fromStdString(Bus_Source_Text(chosen))), spec_(chosen) {}
    ~UdpSource() override { Close(); }

    void Open() override {
        socket_ = std::make_unique<QUdpSocket>();
        // An empty host listens on every local address. QHostAddress parses numeric addresses and
        // looks up no names, so a host name gives a null address and Failed.
        const QHostAddress at = spec_.host.empty()
                                    ? QHostAddress(QHostAddress::Any)
                                    : QHostAddress(QString::fromStdString(spec_.host));
        if (at.isNull()) {
            Set_Failed(QStringLiteral("not an address to receive on"));
            return;
        }
        if (!socket_->bind(at, spec_.port)) {
            Set_Failed(socket_->errorString());
            return;
        }
        // Room for bursts while the window is busy drawing.
        socket_->setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, 4 << 20);
        connect(socket_.get(), &QUdpSocket::readyRead, this, [this] { Read(); });
        // Opened here means bound to the port; no datagram need have arrived.
        Set_Opened();
    }

    void Close() override {
        if (!socket_) return;
        socket_->disconnect(this);
        Read(); // one share more, not a drain: a sender that goes on never ends that
        socket_->close();
        socket_.reset();
    }

private:
    // Datagrams come as fast as a sender sends them, so each turn reads a bounded share and
    // leaves the rest to the next turn of the event loop: the time limit, Ctrl+C and the window
    // are served between two shares under any load.
    static constexpr int kShareDatagrams = 2000;
    static constexpr int kShareMs = 20;
    void Read() {
        QElapsedTimer spent;
        spent.start();
        for (int n = 0; socket_ && socket_->state() == QAbstractSocket::BoundState &&
                        socket_->hasPendingDatagrams();
             ++n) {
            // With 2000 datagrams read, or 20 ms spent, the rest waits. A slow capture therefore
            // meets the time limit well before the count.
            if (n == kShareDatagrams || spent.elapsed() >= kShareMs) {
                // One queued turn is enough; without more_, each Read that hits the limit in the
                // meantime would queue another.
                if (!more_) {
                    more_ = true;
                    // Close does not cancel this turn. It then finds socket_ null and reads
                    // nothing; if the source itself is destroyed, Qt drops the call, `this` being
                    // its context.
                    QTimer::singleShot(0, this, [this] {
                        more_ = false;
                        Read();
                    });
                }
                return;
            }
            const QNetworkDatagram d = socket_->receiveDatagram();
            const QByteArray bytes = d.data();
            capture_.Add_Datagram(std::string_view(bytes.constData(), size_t(bytes.size())));
        }
    }
    bool more_ = false; // a turn to read the rest is queued

    BusSourceSpec spec_;
    std::unique_ptr<QUdpSocket> socket_;
};

class SerialSource : public BusSource {
public:
    SerialSource(const BusSourceSpec& chosen, BusCapture& capture)
        : BusSource(capture, QString::fromStdString(Bus_Source_Text(chosen))), spec_(chosen) {}
    ~SerialSource() override { Close(); }

    void Open() override {
        port_ = std::make_unique<QSerialPort>();
        port_->setPortName(QString::fromStdString(spec_.device));
        // Read only: nothing is ever written to the gateway.
        if (!port_->open(QIODevice::ReadOnly)) {
            Set_Failed(port_->errorString());
            return;
        }
        if (!port_->setBaudRate(spec_.baud) || !port_->setDataBits(QSerialPort::Data8) ||
            !port_->setParity(QSerialPort::NoParity) || !port_->setStopBits(QSerialPort::OneStop) ||
            !port_->setFlowControl(QSerialPort::NoFlowControl)) {
            // Copied before close, which resets the device's error text.
            const QString why = port_->errorString();
            port_->close();
            Set_Failed(why);
            return;
        }
        connect(port_.get(), &QSerialPort::readyRead, this, [this] { Read(); });
        connect(port_.get(), &QSerialPort::errorOccurred, this,
                [this](QSerialPort::SerialPortError e) {
                    // ResourceError is what Qt reports when the device vanishes, such as an
                    // unplugged adapter. Other errors do not end the listening.
                    if (e != QSerialPort::ResourceError) return;
                    Read();
                    capture_.End_Stream();
                    Set_Lost(QStringLiteral("the serial port went away"));
                });
        Set_Opened();
    }

    void Close() override {
        if (!port_) return;
        port_->disconnect(this);
        // After a failed Open the port object exists but is closed, and there is nothing to read.
        if (port_->isOpen()) Read();
        capture_.End_Stream();
        port_->close();
        port_.reset();
    }

private:
    void Read() {
        if (!port_ || !port_->isOpen()) return;
        const QByteArray bytes = port_->readAll();
        capture_.Add_Bytes(std::string_view(bytes.constData(), size_t(bytes.size())));
    }

    BusSourceSpec spec_;
    std::unique_ptr<QSerialPort> port_;
};

} // namespace

// The source comes back unopened, so the caller can connect to its signals before Open, which may
// report at once. It keeps a reference to `capture`, which must outlive it because the destructor
// still hands over data.
std::unique_ptr<BusSource> Open_Real_Bus_Source(const BusSourceSpec& chosen, BusCapture& capture) {
    switch (chosen.kind) {
    case BusSourceKind::Can:
        return std::make_unique<CanAdapterSource>(chosen, capture);
    case BusSourceKind::Tcp:
        return std::make_unique<TcpSource>(chosen, capture);
    case BusSourceKind::Udp:
        return std::make_unique<UdpSource>(chosen, capture);
    case BusSourceKind::Serial:
        return std::make_unique<SerialSource>(chosen, capture);
    }
    // Reached only by a kind outside the four cases.
    return nullptr;
}

BusSourceFactory Make_Bus_Source = Open_Real_Bus_Source;

std::vector<CanAdapterPlugin> List_Can_Adapters() {
    std::vector<CanAdapterPlugin> out;
    for (const QString& plugin : QCanBus::instance()->plugins()) {
        CanAdapterPlugin p;
        p.plugin = plugin.toStdString();
        QString error;
        // The error text is dropped: a plugin that fails is listed with no interfaces.
        for (const QCanBusDeviceInfo& info : QCanBus::instance()->availableDevices(plugin, &error))
            p.interfaces.push_back(info.name().toStdString());
        out.push_back(std::move(p));
    }
    return out;
}

std::vector<std::string> List_Serial_Ports() {
    std::vector<std::string> out;
    // systemLocation gives the full path, such as /dev/ttyUSB0 instead of ttyUSB0; setPortName
    // accepts either.
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        out.push_back(info.systemLocation().toStdString());
    return out;
}

} // namespace cf::platform
