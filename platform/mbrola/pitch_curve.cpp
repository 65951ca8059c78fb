/*
 * Keeps the pitch points of the current utterance and interpolates between the two around the time
 * asked for.
 */
#include "platform/mbrola/pitch_curve.h"

namespace mbrola {

void TPitchCurve::Add(double time, double hertz) { Points.push_back({time, hertz}); }

void TPitchCurve::Clear() {
  Points.clear();
  Closed = false;
}

double TPitchCurve::KnownUntil() const {
  if (Closed) return std::numeric_limits<double>::infinity();
  return Points.empty() ? -std::numeric_limits<double>::infinity() : Points.back().time;
}

double TPitchCurve::At(double time) {
  while (Points.size() > 1 && Points[1].time <= time) Points.pop_front();
  const TPoint& a = Points.front();
  if (time <= a.time || Points.size() == 1) return a.hertz;
  const TPoint& b = Points[1];
  // The loop above left b later than time, and a lies before it, so the divisor is above 0.
  return a.hertz + (b.hertz - a.hertz) * (time - a.time) / (b.time - a.time);
}

}  // namespace mbrola
