/*
 * Opens IPv4 connections and writes lines to them. ConnectTcp makes and binds the socket before it
 * resolves the host, and closes it on any later failure, so the caller owns a descriptor only on
 * success and gives it back through CloseTcp.
 */
#include "platform/tcp_client.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <optional>

namespace platform {

namespace {

std::optional<in_addr> AddressOf(const std::string& host) {
  in_addr address{};
  if (IsDottedAddress(host)) {
    // 1.2.3.4.5 passes IsDottedAddress with its four dots, but inet_pton refuses it and no name
    // lookup follows.
    if (inet_pton(AF_INET, host.c_str(), &address) == 1) return address;
    return std::nullopt;
  }
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || !found) return std::nullopt;
  // The hints admit only IPv4 results, so the cast holds; the first address found is the only one
  // tried.
  address = reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr;
  freeaddrinfo(found);
  return address;
}

}  // namespace

bool IsDottedAddress(std::string_view host) {
  if (host.empty() || host.size() > 15 || host.front() == '.' || host.back() == '.') return false;
  int dots = 0, digits = 0, group = 0;
  for (char c : host) {
    if (c == '.') {
      if (digits == 0) return false;
      ++dots;
      digits = group = 0;
    } else if (c >= '0' && c <= '9') {
      group = group * 10 + (c - '0');
      // 256 fails at its third digit, 0001 at its fourth.
      if (++digits > 3 || group > 255) return false;
    } else {
      return false;
    }
  }
  return dots >= 3;
}

int ConnectTcp(const std::string& host, int port) {
  int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
  if (socket < 0) return -1;
  sockaddr_in local{};
  local.sin_family = AF_INET;
  local.sin_addr.s_addr = htonl(INADDR_ANY);
  std::optional<in_addr> address;
  if (bind(socket, reinterpret_cast<sockaddr*>(&local), sizeof local) == 0) address = AddressOf(host);
  if (address) {
    sockaddr_in remote{};
    remote.sin_family = AF_INET;
    remote.sin_port = htons(static_cast<std::uint16_t>(port));
    remote.sin_addr = *address;
    if (connect(socket, reinterpret_cast<sockaddr*>(&remote), sizeof remote) == 0) return socket;
  }
  close(socket);
  return -1;
}

bool SendLine(int socket, std::string_view text) {
  std::string line(text);
  line += "\r\n";
  // MSG_NOSIGNAL turns a closed connection into an error return instead of a SIGPIPE, which by
  // default ends the process.
  return send(socket, line.data(), line.size(), MSG_DONTWAIT | MSG_NOSIGNAL) > 0;
}

void CloseTcp(int socket) {
  if (socket >= 0) close(socket);
}

}  // namespace platform
