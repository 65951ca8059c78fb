/*
 * Speaks numbers, times and dates by playing recorded Portuguese words. A time or date first
 * becomes a list of steps, each either a prompt or a text of words, and Play performs them in
 * order. Words are turned into file names, and the samples of those files are joined into wave
 * images of limited size, so that a phrase plays with few breaks. The functions that build steps,
 * names and images play nothing themselves; sound starts only in Play and PlayRecordedWords.
 */
#include "speech/recorded_numbers.h"

#include <array>
#include <chrono>

#include "console/clock.h"
#include "engines/diphone.h"
#include "platform/read_file.h"
#include "platform/wave_header.h"
#include "speech/speak_sounds.h"
#include "speech/state.h"
#include "tts/numbers.h"

namespace speech {

namespace {

// Indexed by the weekday's C encoding, where 0 is Sunday, so the order must stay as it is.
constexpr std::array<const char*, 7> Weekdays = {"Domingo", "Segunda", "Terca", "Quarta",
                                                 "Quinta",  "Sexta",   "Sabado"};
constexpr std::array<const char*, 12> Months = {"Janeiro", "Fevereiro", "Marco",    "Abril",
                                                "Maio",    "Junho",     "Julho",    "Agosto",
                                                "Setembro", "Outubro",  "Novembro", "Dezembro"};
constexpr std::size_t FileNameLength = 8;

// The recorded word's file name: "ã" and "õ" lose their accents, "dezessete" is recorded as
// "dezeset" (cut to 8 characters it would be the file of "dezesseis").
std::string RecordedWordFileName(std::string word) {
  for (char& c : word) {
    if (c == '\xE3') c = 'a';
    if (c == '\xF5') c = 'o';
  }
  if (word == "dezessete") word = "dezeset";
  // The underscore counts among the 8 characters: "quatrocentos" becomes "_quatroc".
  return ("_" + word).substr(0, FileNameLength);
}

// Runs of blanks produce no empty words, and an empty text gives an empty list.
std::vector<std::string> SplitWords(std::string_view words) {
  std::vector<std::string> list;
  std::size_t at = 0;
  while (at < words.size()) {
    if (words[at] == ' ') {
      ++at;
      continue;
    }
    std::size_t end = words.find(' ', at);
    if (end == std::string_view::npos) end = words.size();
    list.emplace_back(words.substr(at, end - at));
    at = end;
  }
  return list;
}

std::vector<std::uint8_t> WaveImageOf(const std::vector<std::uint8_t>& samples) {
  std::vector<std::uint8_t> image(platform::WaveHeaderSize + samples.size());
  // Every image gets the same format, and the recordings' own headers are dropped unread, so all
  // recordings must share this format.
  platform::BuildWaveHeader(image.data(), static_cast<std::uint32_t>(samples.size()), 11025, 1, 8);
  std::copy(samples.begin(), samples.end(), image.begin() + platform::WaveHeaderSize);
  return image;
}

void Play(const std::vector<TSpokenStep>& steps) {
  for (const TSpokenStep& step : steps) {
    if (step.Kind == TSpokenStep::TKind::Words)
      PlayRecordedWords(step.Text, step.Feminine);
    else
      PlayPrompt(step.Text);
  }
}

}  // namespace

std::string RecordedNumberWords(std::uint64_t number) {
  constexpr std::uint64_t Limit = 1'000'000'000'000'000ULL;
  // The remainder keeps the last 15 digits: 1,000,000,000,000,007 is spoken as 7.
  std::string words = tts::CardinalWords(number % Limit);
  // The recordings are named without the circumflex of "três" and the diaeresis of "cinqüenta".
  for (char& c : words) {
    if (c == '\xEA') c = 'e';
    if (c == '\xFC') c = 'u';
  }
  return words;
}

std::vector<std::string> RecordedWordFiles(std::string_view words, bool feminine) {
  std::vector<std::string> list = SplitWords(words);
  std::vector<std::string> files;
  for (std::size_t i = 0; i < list.size(); ++i) {
    std::string name = RecordedWordFileName(list[i]);
    // Only the last word takes the feminine form: "vinte e um" gives "_vinte.wav", "_e.wav" and
    // "_uma.wav".
    if (feminine && i + 1 == list.size()) {
      if (name == "_um") name = "_uma";
      if (name == "_dois") name = "_duas";
    }
    files.push_back(name + ".wav");
  }
  return files;
}

std::vector<std::vector<std::uint8_t>> RecordedWordImages(std::string_view words, bool feminine,
                                                          const std::string& folder) {
  std::vector<std::vector<std::uint8_t>> images;
  std::vector<std::uint8_t> samples;
  // Does nothing when no samples are gathered, so it can be called freely without producing an
  // empty image.
  auto flush = [&] {
    if (!samples.empty()) images.push_back(WaveImageOf(samples));
    samples.clear();
  };
  for (const std::string& file : RecordedWordFiles(words, feminine)) {
    std::vector<std::uint8_t> content;
    // A recording that cannot be read or holds no samples is left out, and the rest of the phrase
    // is still played.
    if (!platform::ReadWholeFile(folder + file, content) || content.size() <= platform::WaveHeaderSize) continue;
    auto first = content.begin() + platform::WaveHeaderSize;
    // A recording that would overflow the current image starts a new one. If the limit were 100,
    // recordings of 60, 30 and 50 samples would give images of 90 and 50, and one of 250 would
    // give 100, 100 and a remainder of 50 that the next recording may join.
    if (samples.size() + (content.end() - first) > RecordedWordsMaxSamples) flush();
    // A recording longer than one playing is played in pieces of its own.
    while (static_cast<std::size_t>(content.end() - first) > RecordedWordsMaxSamples) {
      samples.assign(first, first + RecordedWordsMaxSamples);
      flush();
      first += RecordedWordsMaxSamples;
    }
    samples.insert(samples.end(), first, content.end());
  }
  flush();
  return images;
}

void PlayRecordedWords(std::string_view words, bool feminine) {
  for (const std::vector<std::uint8_t>& image : RecordedWordImages(words, feminine, engines::DiphoneLettersFolder))
    PlayImageAndWait(image);
}

std::vector<TSpokenStep> TimeSteps(std::uint16_t hour, std::uint16_t minute, bool speak_everything) {
  using TKind = TSpokenStep::TKind;
  // The hour is feminine, to agree with "hora". With speak_everything, 2:30 gives the words for 2,
  // "_horas", the words for 30 and "_minutos"; without it, "_EHORA" joins the two numbers and no
  // unit follows. Hours 0 and 1 take the singular when "_EHORA" is not used.
  std::vector<TSpokenStep> steps = {{TKind::Words, RecordedNumberWords(hour), true}};
  if (!speak_everything && minute != 0)
    steps.push_back({TKind::Prompt, "_EHORA"});
  else
    steps.push_back({TKind::Prompt, hour <= 1 ? "_hora" : "_horas"});
  if (minute != 0) {
    steps.push_back({TKind::Words, RecordedNumberWords(minute)});
    if (speak_everything) steps.push_back({TKind::Prompt, minute == 1 ? "_minuto" : "_minutos"});
  }
  return steps;
}

std::vector<TSpokenStep> DateSteps(std::uint16_t day, std::uint16_t month, std::uint16_t year) {
  using TKind = TSpokenStep::TKind;
  namespace chr = std::chrono;
  std::vector<TSpokenStep> steps;
  chr::year_month_day date{chr::year(year), chr::month(month), chr::day(day)};
  // A date that does not exist, such as day 31 of month 4, has no weekday, so that step is left
  // out and the rest is still spoken.
  if (date.ok())
    steps.push_back({TKind::Prompt, std::string("_") + Weekdays[chr::weekday(chr::sys_days(date)).c_encoding()]});
  // The first of the month is spoken as an ordinal, the other days as plain numbers.
  if (day == 1)
    steps.push_back({TKind::Prompt, "_primeir"});
  else
    steps.push_back({TKind::Words, RecordedNumberWords(day)});
  steps.push_back({TKind::Prompt, "_de"});
  // The check protects the table index; the name is cut like the word files, so "_Fevereiro"
  // becomes "_Feverei".
  if (month >= 1 && month <= 12)
    steps.push_back({TKind::Prompt, (std::string("_") + Months[month - 1]).substr(0, 8)});
  steps.push_back({TKind::Prompt, "_de"});
  steps.push_back({TKind::Words, RecordedNumberWords(year)});
  return steps;
}

void SpeakTimeOf(std::uint16_t hour, std::uint16_t minute) {
  Play(TimeSteps(hour, minute, SpeakEverything));
}

void SpeakDateOf(std::uint16_t day, std::uint16_t month, std::uint16_t year) {
  Play(DateSteps(day, month, year));
}

void SpeakTime() {
  // One reading supplies both hour and minute, so they cannot come from either side of a change of
  // hour.
  console::TClockTime now = console::ReadClockTime();
  SpeakTimeOf(now.Hour, now.Minute);
}

void SpeakDate() {
  console::TClockDate today = console::ReadClockDate();
  SpeakDateOf(today.Day, today.Month, today.Year);
}

}  // namespace speech
