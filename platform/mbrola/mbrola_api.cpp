// The library's entry points: one voice and one synthesizer per process, fed by the text
// reader (write_MBR) or by an installed phone source.
#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/mbrola/mbrola.h"
#include "platform/mbrola/phoneme_line.h"
#include "platform/mbrola/sample_coding.h"
#include "platform/mbrola/synthesizer.h"
#include "platform/mbrola/voice.h"

// Keeps one voice, one synthesizer and the settings as process-wide state and turns the C calls
// into work on them. Phones come either as text, which write_MBR cuts into lines for ReadLine, or
// from the installed source, which PullPhones asks; both ways meet in AddPhone, which translates
// names before the synthesizer gets them. Audio leaves through read_MBR. init_rename_MBR must
// succeed before text is written, flushed or read back, while rate, volume and bridging may be set
// earlier and are applied once the synthesizer exists. The state has no lock, so callers must not
// overlap their calls.
struct Phone {
  mbrola::TPhone phone;
};

namespace {

mbrola::TVoice voice;
std::unique_ptr<mbrola::TSynthesizer> synthesizer;
std::string partial_line;                     // written text after its last line feed
std::map<std::string, std::string> aliases;   // input name (lower case) -> voice name
std::set<std::string> renamed;                // voice names (lower case) the input may no longer use
Parser* phone_source = nullptr;
int last_error = MBR_OK;
std::string last_error_text;
bool no_error = false;
int frequency = 0;  // 0: the voice's own rate
float volume = 1.0f;

int Fail(int code, std::string text) {
  last_error = code;
  last_error_text = std::move(text);
  return code;
}

// Returns the full length even when the buffer took less, so a caller can notice the cut: "abcdef"
// with length 4 leaves "abc" and the terminator and returns 6. A null buffer only measures.
int CopyText(char* buffer, int length, std::string_view text) {
  if (buffer && length > 0) {
    std::size_t n = std::min(text.size(), std::size_t(length - 1));
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
  }
  return int(text.size());
}

std::string Lower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return text;
}

std::vector<std::string> Words(const char* text) {
  std::vector<std::string> words;
  std::istringstream in(text ? text : "");
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// The voice's name for an input name; a name renamed away matches nothing.
std::string VoiceName(const std::string& name) {
  // Aliases are asked before the renamed names, so a name renamed away can get a new meaning from
  // another pair: the renames "a b b a" swap the two. A name found in neither passes with its case
  // unchanged.
  std::string key = Lower(name);
  if (auto it = aliases.find(key); it != aliases.end()) return it->second;
  return renamed.count(key) ? std::string() : name;
}

// Translates a copy, so the error can quote the name as the input wrote it next to the missing
// pair in the voice's names.
int AddPhone(const mbrola::TPhone& input) {
  mbrola::TPhone phone = input;
  phone.name = VoiceName(input.name);
  if (!synthesizer->Add(phone))
    return Fail(MBR_ERROR_DIPHONE, "diphone " + synthesizer->MissingPair() + " missing (phone " + input.name + ")");
  return MBR_OK;
}

int ReadLine(std::string_view line) {
  mbrola::TPhonemeLine read = mbrola::ReadPhonemeLine(line);
  switch (read.kind) {
    case mbrola::TLineKind::Nothing:
      return MBR_OK;
    case mbrola::TLineKind::Flush:
      synthesizer->Flush();
      return MBR_OK;
    case mbrola::TLineKind::Phone:
      return AddPhone(read.phone);
    case mbrola::TLineKind::Malformed:
      break;
  }
  return Fail(MBR_ERROR_LINE, "malformed phoneme line: " + std::string(line.substr(0, 80)));
}

// Takes phones from the installed source until enough samples wait or it has no more for now.
int PullPhones(std::size_t wanted) {
  // PHO_EOF stops the pulling without ending the utterance: the last phone stays in the
  // synthesizer until another arrives or flush_MBR is called. A flush from the source ends the
  // utterance, and pulling goes on into the next one.
  while (synthesizer->Available() < wanted) {
    Phone* phone = nullptr;
    StatePhone state = phone_source->next_phone(phone_source, &phone);
    if (state == PHO_EOF) break;
    if (state == PHO_FLUSH) {
      synthesizer->Flush();
      continue;
    }
    if (state != PHO_OK || !phone) return Fail(MBR_ERROR_PARSER, "the phone source failed");
    if (int result = AddPhone(phone->phone); result < 0) return result;
  }
  return MBR_OK;
}

void CloseVoice() {
  // The synthesizer holds a reference to the voice, so it must go before the voice closes. Rate,
  // volume, bridging and the phone source stay for the next voice.
  synthesizer.reset();
  voice.Close();
  partial_line.clear();
  aliases.clear();
  renamed.clear();
}

int Ready() { return synthesizer ? MBR_OK : Fail(MBR_ERROR_NO_VOICE, "no voice initialised"); }

}  // namespace

extern "C" {

int init_MBR(char* database) { return init_rename_MBR(database, nullptr, nullptr); }

int init_rename_MBR(char* database, char* rename, char* clone) {
  // The old voice is closed before the arguments are checked, so after a failure no voice is
  // ready.
  CloseVoice();
  std::vector<std::string> renames = Words(rename), clones = Words(clone);
  if (!database || renames.size() % 2 != 0 || clones.size() % 2 != 0)
    return Fail(MBR_ERROR_ARGUMENT, "a voice path and pairs of phoneme names are needed");
  if (!voice.Open(database)) return Fail(MBR_ERROR_DATABASE, std::string("cannot open the voice ") + database);
  // A rename pair is the voice's name, then the input name that replaces it: "a b" makes input "b"
  // play "a" and takes "a" out of use.
  for (std::size_t i = 0; i < renames.size(); i += 2) {
    renamed.insert(Lower(renames[i]));
    aliases[Lower(renames[i + 1])] = renames[i];
  }
  // A clone adds an input name and keeps the first one usable. It runs after the renames and reads
  // its source as an input name: after the rename "a b", the clone "b c" maps "c" to "a".
  for (std::size_t i = 0; i < clones.size(); i += 2) aliases[Lower(clones[i + 1])] = VoiceName(clones[i]);
  synthesizer = std::make_unique<mbrola::TSynthesizer>(voice);
  synthesizer->SetBridging(no_error);
  if (frequency > 0) synthesizer->SetRate(frequency);
  synthesizer->SetVolume(volume);
  last_error = MBR_OK;
  last_error_text.clear();
  return MBR_OK;
}

int write_MBR(char* lines) {
  if (int ready = Ready(); ready < 0) return ready;
  if (!lines) return Fail(MBR_ERROR_ARGUMENT, "no text");
  if (phone_source) return Fail(MBR_ERROR_PARSER, "phones come from an installed source");
  // The result is the length of the text unless a line fails; the remaining lines are still read,
  // and the last failure's code is returned.
  int result = int(std::strlen(lines));
  partial_line += lines;
  std::size_t start = 0;
  for (std::size_t end; (end = partial_line.find('\n', start)) != std::string::npos; start = end + 1)
    if (int r = ReadLine(std::string_view(partial_line).substr(start, end - start)); r < 0) result = r;
  // Lines end at line feeds, not at calls: "a 1" followed by "00\n" is read as the one line "a
  // 100". The rest waits here for the next write or for flush_MBR.
  partial_line.erase(0, start);
  return result;
}

int flush_MBR(void) {
  if (int ready = Ready(); ready < 0) return ready;
  int result = MBR_OK;
  if (phone_source) {
    // No amount of audio reaches this count, so the source is drained until it reports its end or
    // fails.
    result = PullPhones(std::size_t(-1));
  } else if (!partial_line.empty()) {
    result = ReadLine(partial_line);
    partial_line.clear();
  }
  // Runs even after a failure, so the phones accepted so far still become readable.
  synthesizer->Flush();
  return result;
}

// Returns the number of samples delivered, which may be below wanted, and 0 when none are ready.
// If the source fails, the samples already waiting stay queued.
int read_MBR(short* buffer, int wanted) {
  if (int ready = Ready(); ready < 0) return ready;
  if (!buffer || wanted < 0) return Fail(MBR_ERROR_ARGUMENT, "no buffer");
  if (phone_source)
    if (int result = PullPhones(std::size_t(wanted)); result < 0) return result;
  return int(synthesizer->Read(reinterpret_cast<std::int16_t*>(buffer), std::size_t(wanted)));
}

// wanted counts samples in each encoding, so LIN16 needs two bytes of buffer for each and the
// others one.
int readtype_MBR(char* buffer, int wanted, AudioType type) {
  if (type == LIN16) return read_MBR(reinterpret_cast<short*>(buffer), wanted);
  if (!buffer || wanted < 0 || (type != LIN8 && type != ULAW && type != ALAW))
    return Fail(MBR_ERROR_ARGUMENT, "bad buffer or sample type");
  std::vector<short> samples(static_cast<std::size_t>(wanted));
  int n = read_MBR(samples.data(), wanted);
  auto code = type == LIN8 ? mbrola::ToLinear8 : type == ULAW ? mbrola::ToMuLaw : mbrola::ToALaw;
  // An error from read_MBR is negative, so the loop does not run and the code is passed on.
  for (int i = 0; i < n; ++i) buffer[i] = char(code(samples[std::size_t(i)]));
  return n;
}

void close_MBR(void) {
  if (phone_source && phone_source->close) phone_source->close(phone_source);
  phone_source = nullptr;
  CloseVoice();
}

// Drops text and audio but keeps the voice, its names and the installed source; it also succeeds
// without a voice.
int reset_MBR(void) {
  partial_line.clear();
  if (phone_source && phone_source->reset) phone_source->reset(phone_source);
  if (synthesizer) synthesizer->Reset();
  return MBR_OK;
}

int lastError_MBR(void) { return last_error; }

int lastErrorStr_MBR(char* buffer, int length) { return CopyText(buffer, length, last_error_text); }

void setNoError_MBR(int flag) {
  no_error = flag != 0;
  if (synthesizer) synthesizer->SetBridging(no_error);
}

int getNoError_MBR(void) { return no_error ? 1 : 0; }

void setFreq_MBR(int rate) {
  frequency = rate;
  // A rate of 0 or less goes back to the voice's own.
  if (synthesizer) synthesizer->SetRate(rate > 0 ? rate : voice.SampleRate());
}

int getFreq_MBR(void) {
  // The synthesizer limits the rate it is given, so this can differ from the number set; without a
  // voice the request is returned as it was made.
  if (synthesizer) return synthesizer->Rate();
  return frequency;
}

void setVolumeRatio_MBR(float ratio) {
  volume = ratio;
  if (synthesizer) synthesizer->SetVolume(ratio);
}

float getVolumeRatio_MBR(void) { return volume; }

void getVersion_MBR(char* text, int length) { CopyText(text, length, "LIVRAUD diphone synthesizer 1.0"); }

int getDatabaseInfo_MBR(char* text, int length, int index) {
  if (int ready = Ready(); ready < 0) return ready;
  std::string_view line = voice.InfoLine(index);
  if (line.empty()) return Fail(MBR_ERROR_ARGUMENT, "no such line in the voice's description");
  return CopyText(text, length, line);
}

void setParser_MBR(Parser* parser) {
  // An unfinished line must not join text written after the source is removed again. The previous
  // source is not closed here.
  partial_line.clear();
  phone_source = parser;
}

// The caller owns the phone and releases it with close_Phone. A duration out of range is limited
// instead of refused: 70000 ms becomes 60000.
Phone* init_Phone(char* name, float duration) {
  if (!name) return nullptr;
  Phone* phone = new Phone;
  phone->phone.name = name;
  phone->phone.duration = std::clamp(double(duration), 0.0, mbrola::kLongestPhone);
  return phone;
}

void reset_Phone(Phone* phone) {
  if (phone) phone->phone.pitch.clear();
}

void close_Phone(Phone* phone) { delete phone; }

// Points may come in any order, since TSynthesizer::Add sorts them. One without a positive pitch
// is ignored.
void appendf0_Phone(Phone* phone, float position, float hertz) {
  if (phone && hertz > 0) phone->phone.pitch.push_back({std::clamp(double(position), 0.0, 100.0), hertz});
}

}  // extern "C"
