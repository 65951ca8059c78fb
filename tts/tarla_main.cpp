// tarla: the own Portuguese text-to-speech engine on the command line. Speaks a text given as
// arguments or on stdin on the sound card or into a WAVE file, or prints what one stage of its
// front end makes of it: the normalised text, the pitch levels, the phonemes or the MBROLA lines.
#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/back_end.h"
#include "console/console.h"
#include "console/message_pump.h"
#include "console/settings.h"
#include "platform/audio.h"
#include "platform/cp1252.h"
#include "platform/strings.h"
#include "sound/device_sink.h"
#include "sound/wave.h"
#include "tts/front_end.h"
#include "tts/mbrola_driver.h"
#include "tts/own_engine.h"

namespace {

constexpr const char* kUsage = R"(usage: tarla [options] [text...]
Reads the text from the arguments, or from standard input when none is given, and speaks it with
the own Portuguese engine on the sound card (the suite's wave output), or:
  -w FILE     speaks it into the WAVE file FILE (16000 Hz, 16-bit mono)
  -n          prints the normalised text (numbers, abbreviations, acronyms and symbols as words)
  -m          prints the tokens with their three pitch levels ("levels|token"), one per line
  -x          prints the phoneme list, one entry per line (";levels|token" before each token's
              phonemes, '>' on the stressed phoneme, an empty line at each word's end)
  --pho       prints the MBROLA input lines: phoneme, duration in ms, pitch targets
  -s RATE     speaking rate as in the suite's settings, -10 to 11 (0 = normal)
  -p PITCH    pitch as in the suite's settings, -10 to 11 (0 = normal, 11 = an octave up)
  -d FOLDER   folder of the language files portug.nrl, .exc, .abr, .pro and .dfn, or of their
              "tarlatts" folder (default: TARLATTS DIR and BASE of the suite settings, else the
              engine's folder)
  --cp1252    input and output are Windows-1252 bytes instead of UTF-8
  --help      this text
  --version   the program's version
The voice is TARLATTS MBROLA_DB of the suite settings (default br4). Each line of standard input
is one text, as the engine is given a text by the program; a line longer than 8 KB is cut at a
blank. The arguments together are one text.
)";

// kPlay and kFile both lead to Speak, kPrint to Print.
enum class TOutput { kPlay, kFile, kPrint };

// The defaults speak standard input on the sound card at normal rate and pitch; text is read from
// there whenever Words is empty. Stage counts only with kPrint.
struct TOptions {
  TOutput Output = TOutput::kPlay;
  std::string_view Stage = "mbrola";  // the front end stage whose lines are printed
  std::string WaveFile;
  int Rate = 0;
  int Pitch = 0;
  std::string Folder;
  bool RawBytes = false;
  std::vector<std::string> Words;
};

// Leaves value untouched when the text is not a whole number or lies outside the range, so 11 is
// taken and 12 is refused.
bool ParseSetting(const char* text, int& value) {
  std::optional<int> number = platform::ParseWholeNumber(text);
  if (!number || *number < -10 || *number > 11) return false;
  value = *number;
  return true;
}

// Exit status 0 = go on, otherwise the status to end with.
int ParseArguments(int argc, char** argv, TOptions& options) {
  constexpr std::pair<std::string_view, std::string_view> kStageOptions[] = {
      {"-n", "normalized"}, {"-m", "levels"}, {"-x", "phonemes"}, {"--pho", "mbrola"}};
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    // Moves i on to the option's argument, so that the loop does not read it again; this is how
    // "-s -3" takes -3 as its number. Gives null when the option is the last argument.
    auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    auto stage = std::find_if(std::begin(kStageOptions), std::end(kStageOptions),
                              [&](const auto& option) { return option.first == arg; });
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return -1;
    } else if (arg == "--version") {
      std::printf("tarla %s\n", LIVRAUD_VERSION);
      return -1;
    } else if (stage != std::end(kStageOptions)) {
      // Output is set by -n, -m, -x, --pho and -w alike, so the last one given decides.
      options.Output = TOutput::kPrint;
      options.Stage = stage->second;
    } else if (arg == "--cp1252") {
      options.RawBytes = true;
    } else if (arg == "-s" || arg == "-p") {
      const char* number = value();
      if (!number || !ParseSetting(number, arg == "-s" ? options.Rate : options.Pitch)) {
        std::fprintf(stderr, "tarla: %s needs a number from -10 to 11\n", arg.c_str());
        return 2;
      }
    } else if (arg == "-d" || arg == "-w") {
      const char* name = value();
      if (!name || !*name) {
        std::fprintf(stderr, "tarla: %s needs a %s\n", arg.c_str(), arg == "-d" ? "folder" : "file name");
        return 2;
      }
      if (arg == "-d") {
        options.Folder = name;
      } else {
        options.Output = TOutput::kFile;
        options.WaveFile = name;
      }
    } else if (arg == "--") {
      // Everything after "--" is text, even words that look like options.
      for (++i; i < argc; ++i) options.Words.emplace_back(argv[i]);
    } else if (arg.size() > 1 && arg[0] == '-' && !(arg[1] >= '0' && arg[1] <= '9')) {
      // Reached only by a dash followed by something other than a digit; "-5" and a lone "-" go on
      // to the text below.
      std::fprintf(stderr, "tarla: unknown option %s (see tarla --help)\n", arg.c_str());
      return 2;
    } else {
      options.Words.push_back(arg);
    }
  }
  return 0;
}

// Collects output lines and writes them in blocks of a little over 64 KB; the destructor writes
// the rest, so output is complete only after Flush or the end of the printer's scope.
class TPrinter {
 public:
  explicit TPrinter(bool raw_bytes) : raw_bytes_(raw_bytes) {}
  ~TPrinter() { Flush(); }
  void Line(const std::string& text) {
    buffer_ += raw_bytes_ ? text : platform::Cp1252ToUtf8(text);
    buffer_ += '\n';
    if (buffer_.size() > (1 << 16)) Flush();
  }
  void Flush() {
    std::fwrite(buffer_.data(), 1, buffer_.size(), stdout);
    buffer_.clear();
  }

 private:
  bool raw_bytes_;
  std::string buffer_;
};

// Hands the input on as texts: one per line, a line without a blank for 8 KB excepted, which is
// cut at the next blank so that memory stays bounded.
class TLineTexts {
 public:
  static constexpr size_t kLongestText = 8192;
  using Sink = std::function<void(const std::string& text)>;

  TLineTexts(bool raw_bytes, Sink sink) : raw_bytes_(raw_bytes), sink_(std::move(sink)) {}

  // text_ carries over between calls, so a block may end anywhere, even inside a UTF-8 character:
  // conversion waits until Emit has the whole text.
  void Feed(const char* data, size_t size) {
    for (size_t i = 0; i < size; ++i) {
      char c = data[i];
      // Past the limit the next blank acts as a line end and is dropped; the word under way is not
      // cut.
      if (c == '\n' || (c == ' ' && text_.size() >= kLongestText)) {
        Emit();
        continue;
      }
      text_ += c;
    }
  }
  // Hands on a last line that has no newline; without this call it would be lost.
  void Finish() { Emit(); }

 private:
  void Emit() {
    // Removes the first half of a CR LF line end; a line that is empty after that is not handed
    // on.
    if (!text_.empty() && text_.back() == '\r') text_.pop_back();
    if (!text_.empty()) sink_(raw_bytes_ ? text_ : platform::Utf8ToCp1252(text_));
    text_.clear();
  }

  bool raw_bytes_;
  Sink sink_;
  std::string text_;
};

void ReadTexts(const TOptions& options, const TLineTexts::Sink& sink) {
  TLineTexts texts(options.RawBytes, sink);
  if (!options.Words.empty()) {
    std::string text;
    for (const std::string& word : options.Words) text += (text.empty() ? "" : " ") + word;
    texts.Feed(text.data(), text.size());
  } else {
    std::vector<char> block(1 << 16);
    for (size_t got; (got = std::fread(block.data(), 1, block.size(), stdin)) > 0;)
      texts.Feed(block.data(), got);
  }
  texts.Finish();
}

// Runs only the front end: the language files are loaded, but no voice is looked up and no
// synthesizer started. The status is 1 when the files cannot be loaded, otherwise 0.
int Print(const TOptions& options) {
  const tts::TLanguageFiles files = tts::LanguageFilesFromSettings(options.Folder);
  const std::string error = tts::LoadLanguageFiles(files);
  if (!error.empty()) {
    // Drops the last four characters, an extension such as ".nrl", so that the message names the
    // common base of the files.
    const std::string base = files.Rules.substr(0, files.Rules.size() - 4);
    std::fprintf(stderr, "tarla: %s (%s.*)\n", platform::Cp1252ToUtf8(error).c_str(), base.c_str());
    return 1;
  }
  const tts::TVoiceFactors factors = tts::VoiceFactorsOf(options.Rate, options.Pitch);
  TPrinter printer(options.RawBytes);
  ReadTexts(options, [&](const std::string& text) {
    for (const std::string& line : tts::RunFrontEnd(text, options.Stage, factors)) printer.Line(line);
  });
  return 0;
}

// Speaks through the engine as the program's own-engine adapter does: one TtsSpeak per text.
int Speak(const TOptions& options) {
  // SetPlaySink gets the address of this local, so it has to live until the sink is taken back at
  // the end.
  sound::TDeviceSink device(sound::TDeviceSink::TSpeed::kAsRecorded);
  if (options.Output == TOutput::kPlay) {
    // No console screen: keys are not read, so standard input stays the text's.
    console::SelectConsoleBackEnd(console::TConsoleBackEnd::kHeadless);
    console::InitConsole();
    tts::SetPlaySink(&device);
  }
  // The name is empty when playing, since -w sets kFile along with it and a later stage option
  // leads to Print.
  tts::SetOutputFile(options.WaveFile);
  tts::TOwnEngineFiles files{console::ReadSuiteSetting("TARLATTS", "MBROLA_DB"),
                             tts::LanguageFilesFromSettings(options.Folder)};
  if (files.Voice.empty()) files.Voice = "br4";
  if (!tts::StartOwnEngine(files, options.Rate, options.Pitch)) {
    // The engine's own reason is preferred; the general message is put together from the library
    // path, the voice and the file.
    std::string why = tts::TtsLastError();
    if (why.empty())
      why = "cannot start the engine (" + tts::MbrolaLibraryPath() +
            ", voice " + files.Voice + (options.WaveFile.empty() ? "" : ", file " + options.WaveFile) + ")";
    std::fprintf(stderr, "tarla: %s\n", platform::Cp1252ToUtf8(why).c_str());
    tts::TtsClose();
    return 1;
  }
  bool spoken = true;
  // TtsSpeak stands before spoken in the &&, so a refused text is remembered but the texts after
  // it are still spoken.
  ReadTexts(options, [&](const std::string& text) { spoken = tts::TtsSpeak(text) && spoken; });
  while (tts::TtsIsBusy()) console::WaitMessage();
  // Closed only after the loop above has seen the engine idle, or speech still under way could be
  // cut off.
  tts::TtsClose();
  tts::SetPlaySink(nullptr);
  sound::WaveModuleEnd();
  if (!spoken) std::fputs("tarla: the synthesizer refused a line, or the file could not be written\n", stderr);
  // A device that failed to open gives status 1 even if each text was accepted.
  if (const std::string device = platform::AudioFailedDevice(); !device.empty()) {
    std::fprintf(stderr, "tarla: no sound device could be opened (ALSA \"%s\"), so nothing was heard; "
                 "-w FILE.wav writes the speech into a file\n", device.c_str());
    return 1;
  }
  return spoken ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  TOptions options;
  // Turns the -1 of --help and --version into exit status 0; a wrong argument stays 2.
  if (int status = ParseArguments(argc, argv, options); status != 0) return status < 0 ? 0 : status;
  return options.Output == TOutput::kPrint ? Print(options) : Speak(options);
}
