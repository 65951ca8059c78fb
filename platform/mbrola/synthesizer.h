#pragma once
// Pitch-synchronous overlap-add over the diphones of a voice. Each phone is played from the
// second half of the diphone that leads into it and the first half of the diphone that leads
// out of it, its duration shared between the two in proportion to their natural lengths; every
// phone lasts exactly its duration. Voiced periods are placed at the pitch of the utterance's
// pitch curve, unvoiced ones at their natural spacing. A silence "_" is never stretched: the
// sound fading into or out of it keeps its natural speed and the rest is silent.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/mbrola/phone.h"
#include "platform/mbrola/pitch_curve.h"
#include "platform/mbrola/voice.h"

namespace mbrola {

class TSynthesizer {
 public:
  explicit TSynthesizer(const TVoice& voice);

  // Adds the next phone of the utterance. A diphone the voice lacks is bridged through silence
  // (the first phone fading out as before a pause, the second starting as after one); with
  // bridging off such a phone is refused instead (false, nothing changes, MissingPair names it).
  bool Add(const TPhone& phone);
  // Ends the utterance: everything added becomes readable audio, of exactly the phones' length.
  void Flush();
  // Drops the utterance and all audio not yet read.
  void Reset();
  // Takes up to max finished samples; returns how many.
  std::size_t Read(std::int16_t* out, std::size_t max);
  std::size_t Available() const { return Out.size() - OutRead; }

  void SetBridging(bool on) { Bridging = on; }
  // Output samples per second; durations and pitch periods are counted in these samples.
  void SetRate(int samples_per_second);
  int Rate() const { return OutputRate; }
  void SetVolume(double ratio) { Volume = ratio; }
  const std::string& MissingPair() const { return Missing; }

 private:
  // Which half of which unit plays a part of a phone; unit -1 is silence.
  struct THalf {
    int unit = -1;
    bool first = true;  // the unit's first half (begin..boundary), else its second (boundary..end)
  };
  // How a stretch of output time reads its unit.
  enum class TMode { Stretch, FromStart, FromEnd };
  struct TSegment {
    double t0, t1;  // output time, in output samples
    int unit;
    double a0, a1;  // unit samples
    TMode mode;
  };
  struct TPendingPhone {
    std::string name;
    double start, duration;  // output samples
    THalf incoming;
  };

  std::pair<THalf, THalf> Halves(const std::string& first, const std::string& second, int unit) const;
  double HalfLength(const THalf& half) const;
  void Segment(const TPendingPhone& phone, const THalf& outgoing);
  void Synthesize(bool utterance_ended);
  // One period (or noise frame) of a unit around one of its samples, faded in over left samples
  // and out over right ones, added around an output time; backwards reads the unit in reverse.
  void AddFrame(const TUnit& unit, std::size_t mark, double center, double left, double right,
                bool backwards = false);
  void Finish(std::int64_t upto);
  double NominalPeriod() const;

  const TVoice& Voice;
  bool Bridging = false;
  int OutputRate;
  double Volume = 1.0;
  std::string Missing;

  // The last phone, waiting for the one after it; an utterance starts after a silence "_".
  std::optional<TPendingPhone> Pending;
  double UtteranceEnd = 0;
  std::deque<TSegment> Segments;
  double SegmentedUntil = 0;
  TPitchCurve Pitch;

  double Mark = 0;         // output time of the next period
  double LastSpacing = 0;  // distance to the period before it
  std::vector<float> Sum;  // overlap-add area, from sample SumStart on
  std::int64_t SumStart = 0;
  std::vector<std::int16_t> Out;
  std::size_t OutRead = 0;
};

}  // namespace mbrola
