// A stand-in for the suite's Braille server in tests, under the server's program name: listens
// on 127.0.0.1 (on PORT, or on a free port), writes the port to PORT_FILE once it listens, and
// appends every byte it receives, from any number of connections, to RECORD_FILE; each accepted
// connection adds a line to RECORD_FILE.connections. It never answers; with "hang-up" it
// closes every connection as soon as it has accepted it.
//
//   celaserv PORT_FILE RECORD_FILE [PORT [hang-up]]
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: celaserv PORT_FILE RECORD_FILE [PORT [hang-up]]\n");
    return 2;
  }
  const std::string port_file = argv[1], record_file = argv[2];
  const bool hang_up = argc > 4 && std::string(argv[4]) == "hang-up";
  int listener = socket(AF_INET, SOCK_STREAM, 0);
  int reuse = 1;
  setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<unsigned short>(argc > 3 ? std::atoi(argv[3]) : 0));
  socklen_t length = sizeof address;
  if (bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(listener, 8) != 0 ||
      getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    std::perror("celaserv");
    return 1;
  }
  std::ofstream(port_file + ".part") << ntohs(address.sin_port) << '\n';
  std::rename((port_file + ".part").c_str(), port_file.c_str());

  std::ofstream record(record_file, std::ios::binary | std::ios::app);
  std::ofstream connections(record_file + ".connections", std::ios::app);
  std::vector<pollfd> watched{{listener, POLLIN, 0}};
  for (;;) {
    if (poll(watched.data(), watched.size(), -1) < 0) continue;
    for (size_t i = watched.size(); i-- > 0;) {
      if (!(watched[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      if (i == 0) {
        int client = accept(listener, nullptr, nullptr);
        if (client < 0) continue;
        connections << "connection" << std::endl;
        if (hang_up) close(client);
        else watched.push_back({client, POLLIN, 0});
        continue;
      }
      char buffer[4096];
      ssize_t got = read(watched[i].fd, buffer, sizeof buffer);
      if (got > 0) {
        record.write(buffer, got);
        record.flush();
      } else {
        close(watched[i].fd);
        watched.erase(watched.begin() + static_cast<long>(i));
      }
    }
  }
}
