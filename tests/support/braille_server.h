#pragma once
// The listening stand-in for the Braille server (tests/platform/celaserv), started under a
// program name of the test's choice in a private folder; stopped in the destructor.
#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "platform/process.h"

namespace braille_test {

namespace fs = std::filesystem;

class ListeningServer {
 public:
  // Runs the listener as folder/program_name, on port (0: a free one); with hang_up it closes
  // each connection at once.
  ListeningServer(const fs::path& folder, const std::string& program_name, int port = 0, bool hang_up = false)
      : folder_(folder) {
    fs::create_directories(folder_);
    fs::copy_file(LIVRAUD_BINARY_DIR "/bin/celaserv", folder_ / program_name, fs::copy_options::overwrite_existing);
    pid_ = platform::StartProcess((folder_ / program_name).string(),
                                  {(folder_ / "port").string(), record().string(), std::to_string(port), hang_up ? "hang-up" : ""},
                                  "")
               .Pid;
    for (int i = 0; pid_ > 0 && i < 200 && !fs::exists(folder_ / "port"); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream(folder_ / "port") >> port_;
  }

  ~ListeningServer() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }

  ListeningServer(const ListeningServer&) = delete;
  ListeningServer& operator=(const ListeningServer&) = delete;

  int port() const { return port_; }
  // Every byte received so far.
  std::string Received() const { return ReadAll(record()); }
  // The number of connections accepted so far.
  int Connections() const {
    std::string lines = ReadAll(fs::path(record().string() + ".connections"));
    return static_cast<int>(std::count(lines.begin(), lines.end(), '\n'));
  }
  // Waits up to two seconds for the received bytes to reach size.
  std::string ReceivedWhenAtLeast(size_t size) const {
    for (int i = 0; i < 200 && Received().size() < size; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return Received();
  }

 private:
  fs::path record() const { return folder_ / "received"; }
  static std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  fs::path folder_;
  int pid_ = -1;
  int port_ = 0;
};

}  // namespace braille_test
