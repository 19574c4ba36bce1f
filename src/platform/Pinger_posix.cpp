/*
 * Sends one ICMP echo over IPv4 and waits for its reply. Echo resolves the host, opens a socket,
 * settles the identifier, builds and sends the packet, then polls until a matching reply arrives
 * or the deadline passes. Each call has its own socket; calls share only the atomic sequence
 * counter, which tells a late reply to an earlier echo from the current one.
 */
#include "platform/Pinger.h"

#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace cf::platform {

namespace {

constexpr uint8_t kEchoRequest = 8;
constexpr uint8_t kEchoReply = 0;
constexpr size_t kHeader = 8;
constexpr size_t kMaxData = 1024 - kHeader; // the echo's packet is at most 1024 bytes

// Shared by the whole process, so concurrent echoes draw different numbers; it wraps from 65535 to
// 0.
std::atomic<uint16_t> nextSequence{1};

// Ones' complement sum of big-endian 16-bit words; an odd last byte counts as the high half of a
// word. Carries are folded back in: 0xFFFF + 0x0002 = 0x10001 folds to 0x0002, and the result is
// 0xFFFD.
uint16_t checksum(const uint8_t* p, size_t n) {
    uint32_t sum = 0;
    for (size_t i = 0; i + 1 < n; i += 2)
        sum += static_cast<uint32_t>(p[i] << 8 | p[i + 1]);
    if (n & 1) sum += static_cast<uint32_t>(p[n - 1] << 8);
    while (sum >> 16)
        sum = (sum & 0xFFFF) + (sum >> 16);
    return static_cast<uint16_t>(~sum);
}

uint16_t read16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] << 8 | p[1]);
}
void write16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v >> 8);
    p[1] = static_cast<uint8_t>(v);
}

// Closes the descriptor on every return path of Echo; a copy would close it twice, so copying is
// disabled.
class Socket {
public:
    explicit Socket(int fd) : fd_(fd) {}
    ~Socket() {
        if (fd_ >= 0) ::close(fd_);
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

cf::EchoReply failure(std::string why) {
    return {false, 0, std::move(why)};
}

} // namespace

IcmpPinger::IcmpPinger(int timeoutMs, IcmpSockets allowed)
    : timeoutMs_(timeoutMs), allowed_(allowed) {}

cf::EchoReply IcmpPinger::Echo(const std::string& host, const std::string& data) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    addrinfo* found = nullptr;
    int gai = ::getaddrinfo(host.c_str(), nullptr, &hints, &found);
    if (gai != 0 || !found) return failure("cannot resolve \"" + host + "\": " + gai_strerror(gai));
    sockaddr_in to{};
    // The AF_INET hint makes the first result a sockaddr_in; it is copied out because the list is
    // freed next.
    std::memcpy(&to, found->ai_addr, sizeof to);
    ::freeaddrinfo(found);

    bool raw = false;
    // A kind of socket that allowed_ rules out is never tried and is reported with this initial
    // EPERM.
    int fd = -1, dgramErr = EPERM, rawErr = EPERM;
    if (allowed_.datagram) {
        fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_ICMP);
        if (fd < 0) dgramErr = errno;
    }
    if (fd < 0 && allowed_.raw) {
        fd = ::socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_ICMP);
        if (fd < 0) rawErr = errno;
        raw = true;
    }
    if (fd < 0) {
        cf::EchoReply r =
            failure(std::string("ICMP not permitted: datagram socket: ") + std::strerror(dgramErr) +
                    "; raw socket: " + std::strerror(rawErr));
        r.NotPermitted = true;
        return r;
    }
    Socket sock(fd);

    // A datagram socket gets its identifier from the kernel (its local port); a raw one uses ours.
    uint16_t id = static_cast<uint16_t>(::getpid());
    if (!raw) {
        sockaddr_in local{};
        local.sin_family = AF_INET;
        // Binding to port 0 makes the kernel pick the identifier now, so it can be read back and
        // matched against replies.
        if (::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0)
            return failure(std::string("cannot bind the ICMP socket: ") + std::strerror(errno));
        socklen_t len = sizeof local;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &len);
        id = ntohs(local.sin_port);
    }
    const uint16_t seq = nextSequence.fetch_add(1);

    // Zero-filled, so the checksum field is 0 while the checksum is computed, as ICMP requires.
    // Data beyond 1016 bytes is cut off.
    std::vector<uint8_t> packet(kHeader + std::min(data.size(), kMaxData));
    packet[0] = kEchoRequest;
    write16(&packet[4], id);
    write16(&packet[6], seq);
    std::memcpy(packet.data() + kHeader, data.data(), packet.size() - kHeader);
    write16(&packet[2], checksum(packet.data(), packet.size()));

    ssize_t sent;
    do {
        sent = ::sendto(fd, packet.data(), packet.size(), 0, reinterpret_cast<sockaddr*>(&to),
                        sizeof to);
    } while (sent < 0 && errno == EINTR);
    if (sent < 0) return failure(std::string("cannot send the echo: ") + std::strerror(errno));

    using Clock = std::chrono::steady_clock;
    // Fixed once, so unrelated packets that wake the poll cannot prolong the wait.
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs_);
    uint8_t buf[2048];
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        // A time-out still counts as sent, with size 0 and no reason.
        if (left.count() <= 0) return {true, 0, {}};
        pollfd p{fd, POLLIN, 0};
        int ready = ::poll(&p, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return {true, 0, {}};
        sockaddr_in from{};
        socklen_t fromLen = sizeof from;
        ssize_t n =
            ::recvfrom(fd, buf, sizeof buf, 0, reinterpret_cast<sockaddr*>(&from), &fromLen);
        if (n <= 0) continue;
        const uint8_t* icmp = buf;
        size_t size = static_cast<size_t>(n);
        if (raw) { // a raw socket hands over the IP header too
            // The low four bits give the header length in 32-bit words: 0x45 means 5 * 4 = 20
            // bytes.
            size_t ihl = static_cast<size_t>(buf[0] & 0x0F) * 4;
            if (size < ihl) continue;
            icmp += ihl;
            size -= ihl;
        }
        if (size < kHeader || icmp[0] != kEchoReply || icmp[1] != 0) continue;
        if (from.sin_addr.s_addr != to.sin_addr.s_addr) continue;
        if (read16(icmp + 4) != id || read16(icmp + 6) != seq) continue;
        // The size includes the ICMP header: 32 echoed data bytes give 40.
        return {true, static_cast<int>(size), {}};
    }
}

} // namespace cf::platform
