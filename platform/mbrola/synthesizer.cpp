/*
 * Turns phones into samples in stages. Add holds a phone back until the next one decides the
 * diphone between them, Segment maps its output time onto two half units, Synthesize walks Mark
 * along these segments and overlap-adds windowed frames into Sum, and Finish moves samples that no
 * later frame can reach into Out for Read. Times are output samples and run on from one utterance
 * to the next until Reset. Flush has to end an utterance, since its last phone stays pending until
 * then.
 */
#include "platform/mbrola/synthesizer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace mbrola {

namespace {

constexpr std::string_view kSilence = "_";
constexpr double kSilenceHalfMs = 20;  // natural length of the silent half of a missing unit

// The falling half of a Hann window: 1 at 0, 0 at kWindowSteps.
constexpr int kWindowSteps = 1024;
// The falling half and its mirror image add up to 1, so neighbouring frames faded over the same
// width keep the level.
const std::array<float, kWindowSteps + 1>& HalfWindow() {
  static const std::array<float, kWindowSteps + 1> table = [] {
    std::array<float, kWindowSteps + 1> t{};
    for (int i = 0; i <= kWindowSteps; ++i)
      t[std::size_t(i)] = float(0.5 + 0.5 * std::cos(std::numbers::pi * i / kWindowSteps));
    return t;
  }();
  return table;
}

std::size_t MarkAt(const TUnit& unit, std::size_t k) { return unit.marks[k] & ~kVoicedMark; }

// The pitch mark nearest to a unit position.
std::size_t NearestMark(const TUnit& unit, double position) {
  // Needs at least one mark, and marks in ascending order. The search finds the first mark at or
  // after the position; the one before wins only when strictly nearer: with marks at 100 and 200,
  // 149 gives 100 and 150 gives 200.
  std::size_t low = 0, high = unit.mark_count;
  while (low < high) {
    std::size_t mid = (low + high) / 2;
    if (double(MarkAt(unit, mid)) < position)
      low = mid + 1;
    else
      high = mid;
  }
  if (low == unit.mark_count) return low - 1;
  if (low > 0 && position - double(MarkAt(unit, low - 1)) < double(MarkAt(unit, low)) - position) return low - 1;
  return low;
}

bool IsSilence(const std::string& name) { return name == kSilence; }

// A number in [0, 1) that depends only on its arguments.
double Scatter(int unit, long position) {
  std::uint64_t z = (std::uint64_t(std::uint32_t(unit)) << 32 | std::uint32_t(position)) + 0x9E3779B97F4A7C15ull;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  // The top 53 bits fill a double's precision exactly, so the quotient stays below 1.
  return double((z ^ (z >> 31)) >> 11) / double(1ull << 53);
}

}  // namespace

TSynthesizer::TSynthesizer(const TVoice& voice) : Voice(voice), OutputRate(voice.SampleRate()) {
  LastSpacing = NominalPeriod();
}

void TSynthesizer::SetRate(int samples_per_second) { OutputRate = std::clamp(samples_per_second, 4000, 96000); }

double TSynthesizer::NominalPeriod() const { return double(OutputRate) / Voice.NaturalPitch(); }

std::pair<TSynthesizer::THalf, TSynthesizer::THalf> TSynthesizer::Halves(const std::string& first,
                                                                         const std::string& second,
                                                                         int unit) const {
  // One diphone serves both phones: its first half ends the one, its second half begins the other.
  // Without it, each side takes its diphone with silence, and a side lacking that too stays
  // silent.
  if (unit >= 0) return {THalf{unit, true}, THalf{unit, false}};
  return {THalf{Voice.Find(first, kSilence), true}, THalf{Voice.Find(kSilence, second), false}};
}

double TSynthesizer::HalfLength(const THalf& half) const {
  if (half.unit < 0) return kSilenceHalfMs * Voice.SampleRate() / 1000;
  TUnit unit = Voice.Unit(half.unit);
  return half.first ? double(unit.boundary - unit.begin) : double(unit.end - unit.boundary);
}

bool TSynthesizer::Add(const TPhone& phone) {
  const std::string previous = Pending ? Pending->name : std::string(kSilence);
  int unit = Voice.Find(previous, phone.name);
  // The refusal comes before the pending phone, the segments or the pitch are touched, so the
  // caller can go on with another phone.
  if (unit < 0 && !Bridging) {
    Missing = previous + "-" + phone.name;
    return false;
  }
  auto [leaving, entering] = Halves(previous, phone.name, unit);
  if (Pending) Segment(*Pending, leaving);
  double duration = phone.duration * OutputRate / 1000;
  Pending = TPendingPhone{phone.name, UtteranceEnd, duration, entering};
  std::vector<TPitchPoint> points = phone.pitch;
  // The curve needs its points in time order; the stable sort keeps points at one position in the
  // order given.
  std::stable_sort(points.begin(), points.end(),
                   [](const TPitchPoint& a, const TPitchPoint& b) { return a.position < b.position; });
  // A phone of 100 ms at 16000 samples per second is 1600 long, so a point at 50 percent lies 800
  // after its start.
  for (const TPitchPoint& p : points) Pitch.Add(UtteranceEnd + duration * p.position / 100, p.hertz);
  UtteranceEnd += duration;
  Synthesize(false);
  return true;
}

void TSynthesizer::Segment(const TPendingPhone& phone, const THalf& outgoing) {
  double in = HalfLength(phone.incoming), out = HalfLength(outgoing);
  // Halves of 300 and 100 unit samples split a phone of 1600 after 1200. Two halves without length
  // share it equally.
  double split = phone.start + phone.duration * (in + out > 0 ? in / (in + out) : 0.5);
  bool silence = IsSilence(phone.name);
  auto add = [&](double t0, double t1, const THalf& half, TMode mode) {
    // Empty stretches are left out because Synthesize divides by their length.
    if (t1 <= t0) return;
    TSegment s{t0, t1, half.unit, 0, 0, mode};
    if (half.unit >= 0) {
      TUnit unit = Voice.Unit(half.unit);
      s.a0 = double(half.first ? unit.begin : unit.boundary);
      s.a1 = double(half.first ? unit.boundary : unit.end);
    }
    Segments.push_back(s);
  };
  // In a silence, the fading sound of the phone before starts at once, and the onset of the next
  // phone is placed to finish exactly at the silence's end.
  add(phone.start, split, phone.incoming, silence ? TMode::FromStart : TMode::Stretch);
  add(split, phone.start + phone.duration, outgoing, silence ? TMode::FromEnd : TMode::Stretch);
  SegmentedUntil = phone.start + phone.duration;
}

void TSynthesizer::Flush() {
  if (Pending) {
    // If the voice lacks the diphone into silence, this half is silent, whatever the bridging
    // setting.
    int unit = Voice.Find(Pending->name, kSilence);
    Segment(*Pending, THalf{unit, true});
    Pending.reset();
  }
  Pitch.Close();
  Synthesize(true);
  std::int64_t end = std::llround(UtteranceEnd);
  // Fills up with zeros where the frames stop short; whatever reaches past the end is discarded
  // with Sum, which keeps the length exact.
  Finish(end);
  Sum.clear();
  SumStart = end;
  Segments.clear();
  Pitch.Clear();
  UtteranceEnd = SegmentedUntil = Mark = double(end);
  LastSpacing = NominalPeriod();
}

void TSynthesizer::Reset() {
  Pending.reset();
  Segments.clear();
  Pitch.Clear();
  Sum.clear();
  Out.clear();
  OutRead = 0;
  UtteranceEnd = SegmentedUntil = Mark = 0;
  SumStart = 0;
  LastSpacing = NominalPeriod();
  Missing.clear();
}

void TSynthesizer::Synthesize(bool utterance_ended) {
  double limit = SegmentedUntil;
  // While the utterance is open, a later point can still change the pitch after the last known
  // one, so marks wait there.
  if (!utterance_ended) limit = std::min(limit, Pitch.KnownUntil());
  // These limits keep the pitch between 25 and 1000 Hz: spacings of 16 to 640 samples at a rate of
  // 16000.
  const double shortest = OutputRate / 1000.0, longest = OutputRate / 25.0;
  while (Mark < limit) {
    while (!Segments.empty() && Mark >= Segments.front().t1) Segments.pop_front();
    if (Segments.empty()) break;
    const TSegment& s = Segments.front();
    double position = 0, speed = 1;  // unit samples per output sample
    bool sounding = s.unit >= 0;
    switch (s.mode) {
      case TMode::Stretch:
        // 800 unit samples over 1600 of output give a speed of 0.5, so periods are repeated; above
        // 1 some are skipped.
        speed = (s.a1 - s.a0) / (s.t1 - s.t0);
        position = s.a0 + (Mark - s.t0) * speed;
        break;
      case TMode::FromStart:
        position = s.a0 + (Mark - s.t0);
        sounding = sounding && position < s.a1;
        break;
      case TMode::FromEnd:
        position = s.a1 - (s.t1 - Mark);
        sounding = sounding && position >= s.a0;
        break;
    }
    TUnit unit;
    if (sounding) {
      unit = Voice.Unit(s.unit);
      sounding = unit.mark_count > 0;
    }
    double spacing = NominalPeriod();
    if (sounding) {
      std::size_t k = NearestMark(unit, position);
      if ((unit.marks[k] & kVoicedMark) != 0) {
        std::size_t at = MarkAt(unit, k);
        double before = k > 0 ? double(at - MarkAt(unit, k - 1)) : 0;
        double after = k + 1 < unit.mark_count ? double(MarkAt(unit, k + 1) - at) : 0;
        // The first and last marks lack a neighbour on one side and borrow the distance of the
        // other.
        if (before == 0) before = after > 0 ? after : NominalPeriod();
        if (after == 0) after = before;
        spacing = Pitch.Empty() ? after : std::clamp(OutputRate / Pitch.At(Mark), shortest, longest);
        // Each side fades over the shorter of the recorded period and the distance to the
        // neighbouring frame: a period of 160 placed 128 apart fades over 128, and placed 200
        // apart over 160.
        AddFrame(unit, at, Mark, std::min(before, LastSpacing), std::min(after, spacing));
      } else {
        // Noise is read where the time map points. Stretched, it is read from a little before or
        // after, and half the time backwards, by choices that depend on the position only: a
        // noise taken from the same place period after period would buzz at the period.
        bool backwards = false;
        if (speed < 1) {
          long from = std::lround(position);
          position += (Scatter(s.unit, from) - 0.5) * spacing;
          backwards = Scatter(s.unit, ~from) < 0.5;
        }
        // The scatter can push the position off either end of the unit.
        std::size_t at = std::size_t(std::clamp(std::lround(position), 0L, long(unit.sample_count) - 1));
        AddFrame(unit, at, Mark, std::min(spacing, LastSpacing), spacing, backwards);
      }
    }
    // The next frame fades in over at most this distance, which is what allows the samples before
    // this mark to be finished.
    LastSpacing = spacing;
    Mark += spacing;
    // Later periods reach back at most to this one.
    Finish(std::int64_t(std::floor(Mark - spacing)));
  }
}

void TSynthesizer::AddFrame(const TUnit& unit, std::size_t mark, double center, double left, double right,
                            bool backwards) {
  const auto& window = HalfWindow();
  const std::int64_t c = std::llround(center);
  const std::int64_t l = std::max<std::int64_t>(1, std::llround(left));
  const std::int64_t r = std::max<std::int64_t>(1, std::llround(right));
  // The window is 0 at distance l, so the range starts one sample later. Samples before SumStart
  // have already been handed out and cannot be added to.
  std::int64_t from = std::max(c - l + 1, SumStart), to = c + r;  // output samples [from, to)
  if (to <= from) return;
  if (std::size_t(to - SumStart) > Sum.size()) Sum.resize(std::size_t(to - SumStart), 0.0f);
  for (std::int64_t n = from; n < to; ++n) {
    std::int64_t j = n - c;
    std::int64_t a = std::int64_t(mark) + (backwards ? -j : j);
    if (a < 0 || a >= std::int64_t(unit.sample_count)) continue;
    float w = j < 0 ? window[std::size_t(-j * kWindowSteps / l)] : window[std::size_t(j * kWindowSteps / r)];
    Sum[std::size_t(n - SumStart)] += w * float(unit.samples[a]);
  }
}

void TSynthesizer::Finish(std::int64_t upto) {
  if (upto <= SumStart) return;
  std::size_t count = std::size_t(upto - SumStart);
  if (Sum.size() < count) Sum.resize(count, 0.0f);
  if (OutRead > 0 && OutRead == Out.size()) {
    Out.clear();
    OutRead = 0;
  }
  const float volume = float(Volume);
  // Volume is applied here, so a change affects only samples not yet finished.
  for (std::size_t i = 0; i < count; ++i)
    Out.push_back(std::int16_t(std::clamp(std::lround(Sum[i] * volume), -32768L, 32767L)));
  Sum.erase(Sum.begin(), Sum.begin() + long(count));
  SumStart = upto;
}

std::size_t TSynthesizer::Read(std::int16_t* out, std::size_t max) {
  std::size_t n = std::min(max, Available());
  std::copy_n(Out.begin() + long(OutRead), n, out);
  OutRead += n;
  if (OutRead == Out.size()) {
    Out.clear();
    OutRead = 0;
  }
  return n;
}

}  // namespace mbrola
