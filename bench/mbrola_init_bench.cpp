// Start-up of the synthesizer library: init_MBR of a voice, timed over repeated opens and closes.
// Usage: mbrola_init_bench VOICE [TIMES]   prints the median and the slowest time in ms
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/mbrola/mbrola.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: mbrola_init_bench VOICE [TIMES]\n");
    return 2;
  }
  std::string voice = argv[1];
  const int times = argc > 2 ? std::atoi(argv[2]) : 50;
  std::vector<double> ms;
  for (int i = 0; i < times; ++i) {
    auto start = std::chrono::steady_clock::now();
    int result = init_MBR(voice.data());
    auto end = std::chrono::steady_clock::now();
    if (result < 0) {
      std::fprintf(stderr, "mbrola_init_bench: cannot open %s\n", voice.c_str());
      return 1;
    }
    close_MBR();
    ms.push_back(std::chrono::duration<double, std::milli>(end - start).count());
  }
  std::sort(ms.begin(), ms.end());
  std::printf("%.3f %.3f\n", ms[ms.size() / 2], ms.back());
  return 0;
}
