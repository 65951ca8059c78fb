#pragma once
// A plain TCP client over IPv4: connect to a host and port, send lines.
#include <string>
#include <string_view>

namespace platform {

// A host written as an address: at most 15 characters of digits and dots, not beginning with a
// dot, at least three dots, at most three digits per group, no group above 255, and a digit
// after every dot.
bool IsDottedAddress(std::string_view host);

// A connected socket, or -1 when the socket cannot be made, the host has no address or the
// connection is refused. A dotted host is taken as it is; other names are looked up.
int ConnectTcp(const std::string& host, int port);

// Sends text followed by CR LF in one send that never waits: a peer that stops reading loses
// lines instead of holding the sender up. True when anything was sent.
bool SendLine(int socket, std::string_view text);

void CloseTcp(int socket);

}  // namespace platform
