#include "platform/Pinger.h"

#include "platform/Wide_windows.h"

#include <winsock2.h>
#include <ws2tcpip.h>
// In this order: icmpapi.h needs the types of winsock2.h and iphlpapi.h.
#include <iphlpapi.h>

#include <icmpapi.h>

#include <algorithm>
#include <string>
#include <vector>

namespace cf::platform {

namespace {

constexpr size_t kHeader = 8;      // the echo header the system adds to the data
constexpr size_t kMaxData = 65500; // what one echo carries at most

cf::EchoReply failure(std::string why) {
    return {false, 0, std::move(why)};
}

} // namespace

WindowsPinger::WindowsPinger(int timeoutMs) : timeoutMs_(timeoutMs) {}

cf::EchoReply WindowsPinger::Echo(const std::string& host, const std::string& data) {
    WSADATA wsa;
    if (::WSAStartup(MAKEWORD(2, 2), &wsa) != 0) return failure("cannot start Windows Sockets");
    addrinfo hints{};
    hints.ai_family = AF_INET;
    addrinfo* found = nullptr;
    int gai = ::getaddrinfo(host.c_str(), nullptr, &hints, &found);
    if (gai != 0 || !found) {
        ::WSACleanup();
        return failure("cannot resolve \"" + host + "\": " + Error_Text(static_cast<DWORD>(gai)));
    }
    const IPAddr to = reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr.s_addr;
    ::freeaddrinfo(found);
    ::WSACleanup();

    HANDLE icmp = ::IcmpCreateFile();
    if (icmp == INVALID_HANDLE_VALUE) return failure("cannot open the ICMP service");
    std::string payload = data.substr(0, kMaxData);
    std::vector<unsigned char> reply(sizeof(ICMP_ECHO_REPLY) + payload.size() + 8 + 64);
    DWORD n = ::IcmpSendEcho(icmp, to, payload.data(), static_cast<WORD>(payload.size()), nullptr,
                             reply.data(), static_cast<DWORD>(reply.size()),
                             static_cast<DWORD>(std::max(timeoutMs_, 1)));
    const DWORD err = ::GetLastError();
    ::IcmpCloseHandle(icmp);
    if (n == 0) {
        // A time-out or an unreachable host: sent, no reply.
        if (err == IP_REQ_TIMED_OUT || err == IP_DEST_HOST_UNREACHABLE ||
            err == IP_DEST_NET_UNREACHABLE || err == ERROR_TIMEOUT)
            return {true, 0, {}};
        return failure("cannot send the echo: error " + std::to_string(err));
    }
    const auto* r = reinterpret_cast<const ICMP_ECHO_REPLY*>(reply.data());
    if (r->Status != IP_SUCCESS || r->Address != to) return {true, 0, {}};
    return {true, static_cast<int>(kHeader + r->DataSize), {}};
}

} // namespace cf::platform
