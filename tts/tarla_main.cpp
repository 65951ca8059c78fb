// tarla: the Portuguese text-to-speech front end on the command line. Prints the normalised text,
// the pitch levels, the phoneme list or the MBROLA lines of a text given as arguments or on stdin.
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/settings.h"
#include "platform/cp1252.h"
#include "platform/paths.h"
#include "platform/strings.h"
#include "tts/front_end.h"
#include "tts/normalizer.h"
#include "tts/prosody.h"
#include "tts/timing.h"
#include "tts/transcription.h"

namespace {

constexpr const char* kUsage = R"(usage: tarla [options] [text...]
Reads the text from the arguments, or from standard input when none is given, and prints one stage
of the Portuguese text-to-speech front end:
  -n          the normalised text (numbers, abbreviations, acronyms and symbols as words)
  -m          the tokens with their three pitch levels ("levels|token"), one per line
  -x          the phoneme list, one entry per line (";levels|token" before each token's phonemes,
              '>' on the stressed phoneme, an empty line at each word's end)
  --pho       the MBROLA input lines: phoneme, duration in ms, pitch targets (the default)
  -s RATE     speaking rate as in the suite's settings, -10 to 11 (0 = normal)
  -p PITCH    pitch as in the suite's settings, -10 to 11 (0 = normal, 11 = an octave up)
  -d FOLDER   folder of the language files portug.nrl, .exc, .abr, .pro and .dfn
              (default: TARLATTS DIR and BASE of the suite settings, else the suite data folder's
              "tarlatts" folder)
  --cp1252    input and output are Windows-1252 bytes instead of UTF-8
  --help      this text
  --version   the program's version
Standard input is read line by line; a long line is cut after each sentence end ('.', '!' or '?'
followed by a blank, an abbreviation's dot excepted; at a blank after 8 KB without one), and every
piece is one utterance.
)";

struct Options {
  std::string_view stage = "mbrola";  // the front end stage whose lines are printed
  int rate = 0;
  int pitch = 0;
  std::string folder;
  bool rawBytes = false;
  std::vector<std::string> words;
};

bool ParseSetting(const char* text, int& value) {
  std::optional<int> number = platform::ParseWholeNumber(text);
  if (!number || *number < -10 || *number > 11) return false;
  value = *number;
  return true;
}

// Exit status 0 = go on, otherwise the status to end with.
int ParseArguments(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return -1;
    } else if (arg == "--version") {
      std::printf("tarla %s\n", LIVRAUD_VERSION);
      return -1;
    } else if (arg == "-n") {
      options.stage = "normalized";
    } else if (arg == "-m") {
      options.stage = "levels";
    } else if (arg == "-x") {
      options.stage = "phonemes";
    } else if (arg == "--pho") {
      options.stage = "mbrola";
    } else if (arg == "--cp1252") {
      options.rawBytes = true;
    } else if (arg == "-s" || arg == "-p") {
      const char* number = value();
      if (!number || !ParseSetting(number, arg == "-s" ? options.rate : options.pitch)) {
        std::fprintf(stderr, "tarla: %s needs a number from -10 to 11\n", arg.c_str());
        return 2;
      }
    } else if (arg == "-d") {
      const char* folder = value();
      if (!folder) {
        std::fputs("tarla: -d needs a folder\n", stderr);
        return 2;
      }
      options.folder = folder;
    } else if (arg == "--") {
      for (++i; i < argc; ++i) options.words.emplace_back(argv[i]);
    } else if (arg.size() > 1 && arg[0] == '-' && !(arg[1] >= '0' && arg[1] <= '9')) {
      std::fprintf(stderr, "tarla: unknown option %s (see tarla --help)\n", arg.c_str());
      return 2;
    } else {
      options.words.push_back(arg);
    }
  }
  return 0;
}

// The language files' common path without extension, found as the engine finds them.
std::string DataPathBase(const Options& options) {
  std::string base = console::ReadSuiteSetting("TARLATTS", "BASE");
  if (base.empty()) base = "portug";
  std::string folder = options.folder;
  if (folder.empty()) folder = console::ReadSuiteSetting("TARLATTS", "DIR");
  if (folder.empty()) folder = platform::SuiteDataFolder();
  if (folder.back() != '/') folder += '/';
  if (!options.folder.empty()) return folder + base;
  if (!std::filesystem::exists(folder + base + ".nrl")) folder += "tarlatts/";
  return folder + base;
}

bool LoadLanguageFiles(const std::string& base) {
  struct Step {
    const char* extension;
    bool (*load)(const std::string&);
  };
  if (!tts::LoadLexicon(base + ".nrl", base + ".exc")) {
    std::fprintf(stderr, "tarla: cannot read %s.nrl or %s.exc\n", base.c_str(), base.c_str());
    return false;
  }
  for (Step step : {Step{".abr", tts::LoadAbbreviations}, Step{".pro", tts::LoadProsodyConfig},
                    Step{".dfn", tts::LoadDiphoneList}}) {
    if (!step.load(base + step.extension)) {
      std::fprintf(stderr, "tarla: cannot load %s%s\n", base.c_str(), step.extension);
      return false;
    }
  }
  return true;
}

class Output {
 public:
  explicit Output(bool rawBytes) : rawBytes_(rawBytes) {}
  ~Output() { Flush(); }
  void Line(const std::string& text) {
    buffer_ += rawBytes_ ? text : platform::Cp1252ToUtf8(text);
    buffer_ += '\n';
    if (buffer_.size() > (1 << 16)) Flush();
  }
  void Flush() {
    std::fwrite(buffer_.data(), 1, buffer_.size(), stdout);
    buffer_.clear();
  }

 private:
  bool rawBytes_;
  std::string buffer_;
};

void Speak(const std::string& text, const Options& options, Output& out) {
  const tts::TVoiceFactors factors = tts::VoiceFactorsOf(options.rate, options.pitch);
  for (const std::string& line : tts::RunFrontEnd(text, options.stage, factors)) out.Line(line);
}

// Splits the input into utterances: at line ends, and after '.', '!' or '?' followed by a blank
// unless the dot ends an abbreviation, so that only one sentence is held at a time.
class Splitter {
 public:
  // A line without sentence ends is also cut at a blank once it is this long.
  static constexpr size_t kLongestPiece = 8192;

  Splitter(const Options& options, Output& out) : options_(options), out_(out) {}

  void Feed(const char* data, size_t size) {
    for (size_t i = 0; i < size; ++i) {
      char c = data[i];
      if (c == '\n') {
        Emit();
        continue;
      }
      if (c == ' ' && !piece_.empty() && (IsSentenceEnd() || piece_.size() >= kLongestPiece)) {
        Emit();
        continue;
      }
      piece_ += c;
    }
  }
  void Finish() { Emit(); }

 private:
  std::string Convert(const std::string& text) const {
    return options_.rawBytes ? text : platform::Utf8ToCp1252(text);
  }

  bool IsSentenceEnd() const {
    char last = piece_.back();
    if (last == '!' || last == '?') return true;
    if (last != '.') return false;
    size_t start = piece_.size() - 1;
    while (start > 0 && piece_[start - 1] != ' ' && piece_[start - 1] != '.') --start;
    std::string word = Convert(piece_.substr(start, piece_.size() - 1 - start));
    return word.empty() || tts::LookupAbbreviation(word).empty();
  }

  void Emit() {
    if (!piece_.empty() && piece_.back() == '\r') piece_.pop_back();
    if (!piece_.empty()) Speak(Convert(piece_), options_, out_);
    piece_.clear();
  }

  const Options& options_;
  Output& out_;
  std::string piece_;
};

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (int status = ParseArguments(argc, argv, options); status != 0) return status < 0 ? 0 : status;
  if (!LoadLanguageFiles(DataPathBase(options))) return 1;

  Output out(options.rawBytes);
  if (!options.words.empty()) {
    std::string text;
    for (const std::string& word : options.words) text += (text.empty() ? "" : " ") + word;
    Splitter splitter(options, out);
    splitter.Feed(text.data(), text.size());
    splitter.Finish();
    return 0;
  }
  Splitter splitter(options, out);
  std::vector<char> block(1 << 16);
  size_t got;
  while ((got = std::fread(block.data(), 1, block.size(), stdin)) > 0) splitter.Feed(block.data(), got);
  splitter.Finish();
  return 0;
}
