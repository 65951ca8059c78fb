#pragma once
// One phone of the synthesizer's input: a name, a duration and the pitch points inside it.
#include <string>
#include <vector>

namespace mbrola {

struct TPitchPoint {
  double position;  // percent of the phone's duration
  double hertz;
};

struct TPhone {
  std::string name;
  double duration = 0;  // ms
  std::vector<TPitchPoint> pitch;
};

}  // namespace mbrola
