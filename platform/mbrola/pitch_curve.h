#pragma once
// The pitch of an utterance: points (time, Hz) joined by straight lines; before the first point
// and after the last the pitch stays level. A phone without points lies on the line between its
// neighbours' points, so the pitch at a time is final only once a point at or after it is known,
// or once the utterance has ended.
#include <deque>
#include <limits>

namespace mbrola {

class TPitchCurve {
 public:
  // Points come in time order.
  void Add(double time, double hertz);
  // The utterance ended: the last point holds to its end.
  void Close() { Closed = true; }
  void Clear();
  bool Empty() const { return Points.empty(); }
  // Up to which time the pitch can no longer change.
  double KnownUntil() const;
  // The pitch at a time (the curve must not be empty). Points before the previous one asked
  // for are dropped, so times asked for should not decrease.
  double At(double time);

 private:
  struct TPoint {
    double time, hertz;
  };
  std::deque<TPoint> Points;
  bool Closed = false;
};

}  // namespace mbrola
