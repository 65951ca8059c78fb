#pragma once
// A Speech Dispatcher daemon of the test's own (tests/support/start_speechd.sh in a private
// folder), whose sound goes to a raw file the test reads. Started in the constructor, stopped in
// the destructor.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/process.h"

namespace speechd_test {

namespace fs = std::filesystem;

class PrivateSpeechDispatcher {
 public:
  PrivateSpeechDispatcher() {
    dir_ = fs::temp_directory_path() / ("spd" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    const char* script = LIVRAUD_SOURCE_DIR "/tests/support/start_speechd.sh";
    pid_ = platform::StartProcess("bash", {script, dir_.string()}, "").Pid;
    // The output module lists its voices before the socket appears: a few seconds.
    for (int i = 0; pid_ > 0 && i < 600 && !fs::exists(socket()); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }

  ~PrivateSpeechDispatcher() {
    if (pid_ > 0) {
      // The daemon stops its output module itself; the group (it leads its own) only if it hangs.
      ::kill(pid_, SIGTERM);
      int status = 0;
      for (int i = 0; i < 100 && ::waitpid(pid_, &status, WNOHANG) == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
      if (::waitpid(pid_, &status, WNOHANG) == 0) {
        ::kill(-pid_, SIGKILL);
        ::waitpid(pid_, &status, 0);
      }
    }
    fs::remove_all(dir_);
  }

  PrivateSpeechDispatcher(const PrivateSpeechDispatcher&) = delete;
  PrivateSpeechDispatcher& operator=(const PrivateSpeechDispatcher&) = delete;

  bool running() const { return pid_ > 0 && fs::exists(socket()); }
  std::string address() const { return "unix_socket:" + socket().string(); }
  fs::path socket() const { return dir_ / "socket"; }
  fs::path audio() const { return dir_ / "som.raw"; }
  // Bytes of sound the daemon has played so far.
  std::uintmax_t AudioBytes() const {
    std::error_code error;
    std::uintmax_t size = fs::file_size(audio(), error);
    return error ? 0 : size;
  }

 private:
  fs::path dir_;
  int pid_ = -1;
};

}  // namespace speechd_test
