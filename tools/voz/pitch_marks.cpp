/*
 * Follows the fundamental of a sound from peak to peak, about one pitch period at a time, then
 * decides for each peak whether the sound there is voiced. FindPitchMarks needs a pitch in Hz,
 * such as MeasurePitch returns, and seeks the peaks in a filtered copy, while similarity and
 * loudness are measured on the sound itself. What the caller's callback knows of a position
 * outranks the measured similarity, but a quiet mark stays unvoiced even so.
 */
#include "tools/voz/pitch_marks.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace voz {

namespace {

// A narrow band-pass around the pitch (two resonators), run forwards and then backwards so that
// it shifts nothing: what is left is the fundamental, one smooth wave a period.
std::vector<float> Fundamental(const std::vector<float>& sound, int rate, double pitch) {
  const double w = 2 * std::numbers::pi * pitch / rate, q = 1.5;
  const double alpha = std::sin(w) / (2 * q), a0 = 1 + alpha;
  // This band-pass has no weight for x1, which is why run leaves it out; its gain at the pitch
  // itself is 1.
  const double b0 = alpha / a0, b2 = -alpha / a0, a1 = -2 * std::cos(w) / a0, a2 = (1 - alpha) / a0;
  auto run = [&](auto begin, auto end, auto out) {
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    for (auto it = begin; it != end; ++it, ++out) {
      double x = *it, v = b0 * x + b2 * x2 - a1 * y1 - a2 * y2;
      x2 = x1, x1 = x, y2 = y1, y1 = v;
      *out = float(v);
    }
  };
  std::vector<float> a(sound.size()), b(sound.size());
  run(sound.begin(), sound.end(), a.begin());
  run(a.begin(), a.end(), b.begin());
  // The same two passes over the reversed samples cancel the shift of the forward ones, so the
  // peaks found later need no correction.
  run(b.rbegin(), b.rend(), a.rbegin());
  run(a.rbegin(), a.rend(), b.rbegin());
  return b;
}

// Similarity of the period before a position with the period after it, -1..1.
double Periodicity(const std::vector<float>& sound, std::size_t at, std::size_t period) {
  if (at < period || at + period > sound.size()) return 0;
  double cross = 0, before = 0, after = 0;
  for (std::size_t i = 0; i < period; ++i) {
    double a = sound[at - period + i], b = sound[at + i];
    cross += a * b, before += a * a, after += b * b;
  }
  return before > 0 && after > 0 ? cross / std::sqrt(before * after) : 0;
}

double Loudness(const std::vector<float>& sound, std::size_t at, std::size_t period) {
  std::size_t from = at >= period ? at - period : 0, to = std::min(sound.size(), at + period);
  double sum = 0;
  for (std::size_t i = from; i < to; ++i) sum += double(sound[i]) * sound[i];
  return to > from ? std::sqrt(sum / double(to - from)) : 0;
}

}  // namespace

double MeasurePitch(const std::vector<float>& sound, int rate) {
  const std::size_t shortest = std::size_t(rate / 400), longest = std::size_t(rate / 50);
  // 0 stands for no measurement, at 16000 Hz for sounds under 640 samples; FindPitchMarks divides
  // by its pitch and must not be given it.
  if (sound.size() < 2 * longest) return 0;
  std::size_t best = shortest;
  double best_value = -1;
  std::vector<double> r(longest + 2, 0);
  // One lag more at each end gives the parabola its neighbours even when the peak is at a limit.
  for (std::size_t lag = shortest - 1; lag <= longest + 1; ++lag) {
    double cross = 0, energy = 0;
    for (std::size_t i = 0; i + lag < sound.size(); ++i)
      cross += double(sound[i]) * sound[i + lag], energy += double(sound[i]) * sound[i];
    r[lag] = energy > 0 ? cross / energy : 0;
  }
  for (std::size_t lag = shortest; lag <= longest; ++lag)
    if (r[lag] > best_value) best_value = r[lag], best = lag;
  // A parabola through the peak and its neighbours places it between samples.
  double a = r[best - 1], b = r[best], c = r[best + 1];
  // Neighbours 0.8 and 0.9 around a peak of 1.0 give 0.5 * -0.1 / -0.3, a shift of 0.17 samples
  // towards the higher one.
  double shift = a - 2 * b + c != 0 ? 0.5 * (a - c) / (a - 2 * b + c) : 0;
  return rate / (double(best) + shift);
}

std::vector<TPitchMark> FindPitchMarks(const std::vector<float>& sound, int rate, double pitch,
                                       const std::function<TVoicing(std::size_t)>& known) {
  std::vector<TPitchMark> marks;
  const double period = rate / pitch;
  if (sound.size() < std::size_t(2 * period)) return marks;
  const std::vector<float> fundamental = Fundamental(sound, rate, pitch);
  auto peak = [&](std::size_t from, std::size_t to) {
    to = std::min(to, fundamental.size());
    return std::size_t(std::max_element(fundamental.begin() + long(from), fundamental.begin() + long(to)) -
                       fundamental.begin());
  };
  for (std::size_t at = peak(0, std::size_t(period)); at < sound.size();) {
    marks.push_back({at, false});
    // With a period of 100 samples the next mark is sought 75 to 124 samples on, so the marks
    // follow small changes of pitch without skipping a period.
    std::size_t from = at + std::size_t(0.75 * period), to = at + std::size_t(1.25 * period);
    if (from >= sound.size()) break;
    at = peak(from, to);
  }
  // Judged marks: a lone voiced or unvoiced one takes its neighbours' side.
  std::vector<bool> voiced(marks.size());
  for (std::size_t i = 0; i < marks.size(); ++i) {
    std::size_t length = i > 0 ? marks[i].position - marks[i - 1].position : std::size_t(period);
    voiced[i] = Periodicity(sound, marks[i].position, length) > 0.6;
  }
  for (std::size_t i = 0; i < marks.size(); ++i) {
    // Neighbours are read from the first judgement, not from marks already settled, so a change
    // does not spread; the first and last mark keep their own.
    bool left = i > 0 ? voiced[i - 1] : voiced[i], right = i + 1 < marks.size() ? voiced[i + 1] : voiced[i];
    std::size_t at = marks[i].position;
    TVoicing voicing = known(at);
    bool heard = Loudness(sound, at, std::size_t(period)) > 0.004;
    marks[i].voiced = heard && voicing != TVoicing::Voiceless &&
                      (voicing == TVoicing::Voiced || (left == right ? left : voiced[i]));
  }
  return marks;
}

}  // namespace voz
