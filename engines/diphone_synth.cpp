// The diphone player: cuts a phoneme string into units, finds each unit in the database (index
// and sample file) or among the recorded letter files, falls back to shorter units or a noise
// burst, and hands 8-bit 11025 Hz samples to the sink in blocks of what a 64000-byte wave image
// holds.
#include "engines/diphone.h"
#include "engines/diphone_synth.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "console/settings.h"
#include "platform/audio.h"
#include "platform/little_endian.h"
#include "platform/mapped_file.h"
#include "platform/paths.h"
#include "platform/strings.h"
#include "platform/wave_header.h"

namespace engines {

std::string DiphoneDatabaseName;
std::string DiphoneLettersFolder;

namespace {

// Where a unit lies in the sample file: its length in samples and its byte offset, the same
// measure for 8-bit mono.
struct TDiphoneIndexEntry {
  std::uint16_t length;
  std::uint32_t offset;
};

// Samples handed to the sink at once at most: what a wave image of DiphoneImageSize bytes holds.
constexpr int kBlockRoom = DiphoneImageSize - platform::WaveHeaderSize;
constexpr sound::TPcmFormat kFormat{.Rate = DiphoneSampleRate, .Bits = 8, .Channels = 1};
// 1 length byte + 8 name bytes + 2 for the sample count + 4 for the offset.
constexpr int kRecordSize = 15;

std::string g_diphone_folder;
// The index file, mapped when the engine starts: records of kRecordSize bytes in name order,
// each a name length, the name in 8 bytes, a 16-bit sample count and a 32-bit offset.
platform::TMappedFile g_index;
// The sample file, mapped when the engine starts.
platform::TMappedFile g_samples;
std::vector<std::uint8_t> g_block;
// Samples waiting in g_block, and so the place of the next one; FlushBlock sets it back to 0.
int g_write_pos = 0;

int g_cut = 400, g_overlap = 0, g_word_gap = 100;
// 1 at the start of a word, 2 while a stressed piece plays, 0 otherwise.
int g_unit_mode = 1;
bool g_no_pauses = false;
// Starts at a fixed value, so the noise bursts follow the same sequence in each run.
std::uint32_t g_noise_seed = 1;

// The sink of the string being spoken.
sound::TSink* g_sink = nullptr;
TDiphoneMissingUnit g_missing_hook;

// The test of c is needed because strchr also finds the terminating zero.
bool IsSegmentConsonant(char c) { return c && std::strchr("bcdfgjklmnpqrstvxz", c); }
// Capital vowels are the stressed ones, as PlayUnitText treats them; w and y count as vowels here.
bool IsSegmentVowel(char c) { return c && std::strchr("AEIOUaeiouwy", c); }

bool IsFolder(const std::string& path) {
  std::error_code ec;
  return !path.empty() && std::filesystem::is_directory(path, ec);
}

void ReportMissing(const std::string& name) {
  if (g_missing_hook) g_missing_hook(name);
}

void FlushBlock() {
  if (g_write_pos == 0) return;
  g_sink->Write(kFormat, std::span<const std::uint8_t>(g_block.data(), std::size_t(g_write_pos)));
  g_write_pos = 0;
}

// A full block is heard before the next is built.
void EnsureRoom(int k) {
  // Callers ask for at most kBlockRoom samples, which an emptied block can hold. A piece that
  // would exactly fill a started block already begins a new one.
  if (g_write_pos + k >= kBlockRoom) {
    FlushBlock();
    g_sink->Drain();
  }
}

// Appends samples, in pieces that each fit an empty block.
void AppendSamples(const std::uint8_t* data, std::size_t n) {
  constexpr std::size_t kRoom = kBlockRoom;
  while (n > 0) {
    std::size_t piece = std::min(n, kRoom);
    EnsureRoom(int(piece));
    std::memcpy(g_block.data() + g_write_pos, data, piece);
    g_write_pos += int(piece);
    data += piece;
    n -= piece;
  }
}

void AppendSilence(int n) {
  // Only whole hundreds are added: 250 gives 200 samples, and anything below 100, negative
  // included, gives none. The value 128 is the midpoint of unsigned 8-bit audio.
  for (int i = 0; i < n / 100; ++i) {
    EnsureRoom(100);
    std::memset(g_block.data() + g_write_pos, 128, 100);
    g_write_pos += 100;
  }
}

void AppendNoise() {
  EnsureRoom(300);
  for (int i = 0; i < 300; ++i) {
    g_noise_seed = g_noise_seed * 1103515245u + 12345u;
    // Values run from 88 to 167, a quiet band around the midpoint 128; 300 samples last about 27
    // ms.
    g_block[std::size_t(g_write_pos++)] = std::uint8_t(88 + (g_noise_seed >> 16) % 80);
  }
}

std::size_t UnitCount() { return g_index.Size() / kRecordSize; }

std::string_view UnitName(std::size_t unit) {
  const std::uint8_t* record = g_index.Data() + unit * kRecordSize;
  // The length byte is limited to the 8 bytes that the name field holds.
  return {reinterpret_cast<const char*>(record + 1), std::min<std::size_t>(record[0], 8)};
}

std::optional<TDiphoneIndexEntry> FindUnit(std::string_view name) {
  // Binary search for the first name not below the wanted one, which works only while the index is
  // sorted by byte order. If all names are smaller, low ends at UnitCount(), so that is checked
  // before the record is read.
  std::size_t low = 0, high = UnitCount();
  while (low < high) {
    const std::size_t middle = low + (high - low) / 2;
    if (UnitName(middle) < name)
      low = middle + 1;
    else
      high = middle;
  }
  if (low == UnitCount() || UnitName(low) != name) return std::nullopt;
  const std::uint8_t* record = g_index.Data() + low * kRecordSize;
  return TDiphoneIndexEntry{platform::ReadLe16(record + 9), platform::ReadLe32(record + 11)};
}

bool PlayDiphone(const std::string& n, int mode, double f) {
  // Names are looked up in capitals, so stress does not select another recording; it acts through
  // mode alone.
  const std::optional<TDiphoneIndexEntry> entry = FindUnit(platform::AsciiUpper(n));
  if (!entry || !g_samples.IsOpen()) return false;
  long length = entry->length;
  // Modes 0 and 1 are shortened alike and 2 spares the unit, as do names of one or two characters.
  // With cut 400 and overlap 200, 1500 samples become 1100, and 300 become max(-100, 200) = 200.
  // The factor f then applies: 1100 at 0.9 leaves 990.
  if (mode < 2 && n.size() > 2) length = std::max(length - g_cut, std::min<long>(length, std::max(g_overlap, 0)));
  std::size_t count = std::size_t(std::max(0.0, double(length) * f));
  // Offset and count are both limited to the sample file, so an index record pointing past its end
  // yields fewer samples or none.
  std::size_t offset = std::min<std::size_t>(entry->offset, g_samples.Size());
  AppendSamples(g_samples.Data() + offset, std::min(count, g_samples.Size() - offset));
  platform::AudioNote("unit " + n);
  return true;
}

bool PlayRecordedUnit(const std::string& n) {
  platform::TMappedFile file;
  if (!file.Open(DiphoneLettersFolder + n + ".wav")) return false;
  std::optional<platform::TWaveData> wave = platform::FindWaveData({file.Data(), file.Size()});
  if (!wave || wave->Samples.empty()) return false;
  // The samples are copied into the block, so the mapping may end with this function. Recorded
  // units play at full length, without mode or f.
  AppendSamples(wave->Samples.data(), wave->Samples.size());
  platform::AudioNote("unit " + n);
  return true;
}

// Plays one named unit, or breaks a missing one into shorter names and tries those. A missing name
// of one or two characters becomes noise, which ends the recursion for plain vowels.
void PlayUnit(std::string n, int mode, double f) {
  n = n.substr(0, 12);
  bool played = !n.empty() && n[0] == '_' ? PlayRecordedUnit(n) : PlayDiphone(n, mode, f);
  if (played) return;
  if (n.size() <= 2) {
    ReportMissing(n);
    AppendNoise();
    return;
  }
  char last = n.back();
  auto ends = [&](const char* tail) {
    std::size_t k = std::strlen(tail);
    return n.size() >= k && n.compare(n.size() - k, k, tail) == 0;
  };
  if (IsSegmentVowel(last)) {
    // A missing "$ba" is played as "$b", slightly shortened, and then "$a".
    PlayUnit(n.substr(0, n.size() - 1), mode, f * 0.9);
    PlayUnit(std::string("$") + last, mode, f);
  } else if (ends("CIRC") && n.size() >= 7) {
    PlayUnit(n.substr(0, n.size() - 5), mode, f * 0.9);
    PlayUnit("$" + n.substr(n.size() - 5), mode, f);
  } else if (ends("TIL")) {
    std::string b = n.substr(0, n.size() - 3);
    char before = b.empty() ? 0 : platform::AsciiUpper(b.back());
    if (before == 'I' || before == 'U') PlayUnit(b, mode, f * 0.9);
    else PlayUnit(b + "CIRC", 2, f * 0.9);
    PlayUnit("$nn", 1, 0.9);
  } else {
    ReportMissing(n);
  }
}

void PlayUnitText(std::string s, double f) {
  s = s.substr(0, 12);
  if (s.empty()) return;
  if (s[0] == '_') {
    std::string n = "_";
    // Recorded names carry the character's code in decimal: "_s" becomes "_115".
    if (s.size() > 1) n += std::to_string(static_cast<unsigned char>(s[1]));
    PlayUnit(n, g_unit_mode, f);
    return;
  }
  std::string n = "$";
  bool raised = false;
  for (char c : s) {
    if (c && std::strchr("AEIOU", c)) {
      // A capital vowel spares the units from here to the end of this text; the mode then falls to
      // 0, so later pieces are cut until another capital comes.
      g_unit_mode = 2;
      raised = true;
    }
    // The mark closes the name built so far: "ba^" plays "$baCIRC", and whatever follows starts a
    // new "$" name.
    if (c == '^') {
      PlayUnit(n + "CIRC", g_unit_mode, f);
      n = "$";
    } else if (c == '~') {
      PlayUnit(n + "TIL", g_unit_mode, f);
      n = "$";
    } else {
      n += c;
    }
  }
  if (n != "$") PlayUnit(n, g_unit_mode, f);
  if (raised) g_unit_mode = 0;
}

// Splits a piece into playable parts by peeling from its ends and calling itself on the shorter
// rest. The factor f shortens a part that another sound follows closely.
void SegmentUnit(std::string s, double f) {
  s = s.substr(0, 40);
  std::size_t n = s.size();
  if (n == 0) return;
  if (n == 1) {
    PlayUnitText(s, f);
    return;
  }
  char last = s[n - 1];
  if (n > 2) {
    std::string two = s.substr(0, 2);
    // Of two leading consonants the first is played alone: "pra" gives "p" and "ra". The listed
    // pairs and "tch" are single sounds and stay together.
    if (IsSegmentConsonant(s[0]) && IsSegmentConsonant(s[1]) && two != "dj" && two != "nh" &&
        two != "rr" && two != "ks" && s.compare(0, 3, "tch") != 0) {
      PlayUnitText(s.substr(0, 1), 1.0);
      SegmentUnit(s.substr(1), f);
      return;
    }
    if (s.compare(n - 2, 2, "rr") == 0) {
      SegmentUnit(s.substr(0, n - 2), f);
      PlayUnitText("rr", f);
      return;
    }
    if (IsSegmentConsonant(last)) {
      SegmentUnit(s.substr(0, n - 1), f);
      SegmentUnit(s.substr(n - 1), f);
      return;
    }
  }
  if (last == 'w' || last == 'y') {
    char before = s[n - 2];
    if (IsSegmentVowel(before) && n > 2) {
      // A vowel before the glide is played short and then again within the pair: "bay" gives "ba"
      // at 0.6 and "ay".
      SegmentUnit(s.substr(0, n - 1), 0.6);
      PlayUnitText(s.substr(n - 2), f);
      return;
    }
    if ((before == '^' || before == '~') && n >= 3) {
      if (n > 3) {
        if (before == '~') SegmentUnit(s.substr(0, n - 2) + "^", 0.6);
        else SegmentUnit(s.substr(0, n - 1), 0.6);
        // The mark moves behind the glide, since PlayUnitText closes a name at the mark: "ba~w"
        // gives "ba^" at 0.6 and then "aw~", played as "$awTIL".
        PlayUnitText(std::string{s[n - 3], s[n - 1], s[n - 2]}, f);
      } else {
        PlayUnitText(std::string{s[0], s[2], s[1]}, f);
      }
      return;
    }
  }
  // Only two-character pieces get here, as longer ones ending in s were split above: "as" gives
  // "a" at 0.7 and "s". "_s" names a recording and stays whole.
  if (s != "_s" && last == 's') {
    SegmentUnit(s.substr(0, n - 1), 0.7);
    PlayUnitText("s", f);
    return;
  }
  PlayUnitText(s, f);
}

int PauseFor(char mark) {
  switch (mark) {
    // Pauses are in samples: 8000 last about 0.73 s at 11025 Hz, 4000 about 0.36 s.
    case '.': return 8000;
    case ',': return 4000;
    case ';': return 6000;
    default: return 8000;  // ':'
  }
}

// Takes the next piece from pos and moves pos past its delimiter. It advances by at least one
// character, which lets the loop in DiphoneSpeak end; pos must be inside s.
std::string ParseUnit(const std::string& s, std::size_t& pos) {
  if (s[pos] == '[') {
    g_unit_mode = 1;
    ++pos;
  }
  std::string u;
  while (pos < s.size() && s[pos] != ' ' && s[pos] != ']') {
    char c = s[pos++];
    if (c == '/') {
      // A slash is dropped and the parts join, "a/b" giving "ab", until more than 8 characters
      // have gathered; then the piece ends there.
      if (u.size() > 8) return u;
    } else if (c == '_') {
      u += '_';
      // The character after "_" is taken as it is, so a space or bracket there does not end the
      // piece.
      if (pos < s.size()) u += s[pos++];
    } else {
      u += c;
    }
  }
  if (pos < s.size()) ++pos;
  // A pause mark becomes silence and an empty piece, which SegmentUnit ignores. With pauses off,
  // "_," goes on as the recorded unit "_44".
  if (!g_no_pauses && u.size() == 2 && u[0] == '_' && std::strchr(",.:;", u[1]) && u[1]) {
    AppendSilence(PauseFor(u[1]));
    u.clear();
  }
  return u;
}

}  // namespace

int DiphoneStart() {
  DiphoneDatabaseName = "DIFONES2";
  std::string data = platform::SuiteDataFolder();
  std::string letters = console::ReadSuiteSetting("TRADUTOR", "DIRLETRAS");
  if (letters.empty()) letters = data + "/som/letras";
  if (!IsFolder(letters)) return 1;
  DiphoneLettersFolder = platform::WithSlash(letters);
  std::string difones = console::ReadDirectSetting("TRADUTOR", "DIRDIFONES").substr(0, 80);
  if (difones.empty()) difones = data + "/som/difones";
  if (!IsFolder(difones)) return 1;
  g_diphone_folder = platform::WithSlash(difones);
  // Closed before the index is replaced, so a failed start cannot pair a new index with old
  // samples; PlayDiphone plays nothing while this file is closed.
  g_samples.Close();
  if (!g_index.Open(g_diphone_folder + DiphoneDatabaseName + ".IND")) return 1;
  if (!g_samples.Open(g_diphone_folder + DiphoneDatabaseName + ".DIF")) return 1;
  if (!LoadDiphoneRules(g_diphone_folder + "regras.rgr") || !LoadDiphoneExceptions(g_diphone_folder + "portug.exc")) return 2;
  g_block.assign(kBlockRoom, 128);
  g_write_pos = 0;
  return 0;
}

int DiphoneStop() {
  // An empty block marks the engine as stopped, and DiphoneSpeak then returns at once.
  g_block.clear();
  g_block.shrink_to_fit();
  ReleaseDiphoneRules();
  g_samples.Close();
  g_index.Close();
  return 0;
}

void DiphoneSetTuning(int new_cut, int new_overlap, int new_gap) {
  g_cut = new_cut;
  g_overlap = new_overlap;
  g_word_gap = new_gap;
}

void DiphoneSpeak(const std::string& s, bool pauses_off, sound::TSink& output) {
  if (g_block.empty()) return;
  // The sink is borrowed for this call only and must outlive it; the append functions write to it
  // through g_sink.
  g_sink = &output;
  g_no_pauses = pauses_off;
  g_write_pos = 0;
  g_unit_mode = 1;
  std::size_t pos = 0;
  while (pos < s.size()) {
    std::string u = ParseUnit(s, pos);
    SegmentUnit(u, 1.0);
    // The gap follows a closing bracket while more text remains; a piece ended by a space gets
    // none.
    if (pos < s.size() && pos > 0 && s[pos - 1] != ' ') AppendSilence(g_word_gap);
  }
  // The last block is written without draining, so the call may return before it has been heard.
  FlushBlock();
  g_sink = nullptr;
}

void SetDiphoneMissingUnitHook(TDiphoneMissingUnit hook) { g_missing_hook = std::move(hook); }
std::size_t DiphoneUnitCount() { return UnitCount(); }

}  // namespace engines
