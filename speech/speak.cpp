// SpeakText and its steps: the built-in speech walks the text and picks, for each piece, the
// zero prompt, recorded number words, spelling, the diphone synthesizer or a punctuation pause.
#include "speech/speak.h"

#include <string>

#include "console/console.h"
#include "console/keyboard.h"
#include "console/message_pump.h"
#include "console/settings.h"
#include "engines/diphone.h"
#include "engines/diphone_transcribe.h"
#include "engines/dispatcher.h"
#include "platform/audio.h"
#include "platform/strings.h"
#include "speech/recorded_numbers.h"
#include "speech/speak_control.h"
#include "speech/speak_sounds.h"
#include "speech/spoken_sink.h"
#include "speech/state.h"

namespace speech {
namespace {

// Longest piece handed to the synthesizer at once.
constexpr std::size_t kSynthPiece = 999;
// A run of digits this long (or with a '-') is spelled instead of spoken as a number.
constexpr std::size_t kSpelledDigits = 7;

// Blanks count as word characters, so "bom dia" reaches the synthesizer as one run, not two.
bool IsWordChar(char ch) { return ch == ' ' || platform::IsLetterOrHighByte(ch); }

// Runs longer than the synthesizer takes are spoken in pieces cut at a space where possible.
void Synthesize(std::string_view run) {
  while (!run.empty() && !StopRequested) {
    std::size_t length = run.size();
    if (length > kSynthPiece) {
      std::size_t space = run.substr(0, kSynthPiece).rfind(' ');
      // A cut at a blank leaves that blank at the head of the next piece. Taking a blank at
      // position 0 as the cut would give an empty piece and no progress, so it counts as none:
      // with blanks at 0 and 990 the cut is at 990, with one only at 0 it is at 999.
      length = space == std::string_view::npos || space == 0 ? kSynthPiece : space;
    }
    std::string piece(run.substr(0, length));
    platform::AudioNote("synth " + piece);
    engines::DiphoneSpeak(engines::DiphoneTranscribe(piece), false, SpokenSink());
    run.remove_prefix(length);
  }
}

void SpeakDigits(std::string_view run) {
  // The hyphen test and the length limit leave std::stoull at most six digits, so it cannot
  // overflow: "123456" is spoken as a number, "1234567" and "12-34" are spelled.
  if (run.find('-') != std::string_view::npos || run.size() >= kSpelledDigits) {
    SpellText(run);
    return;
  }
  std::uint64_t value = std::stoull(std::string(run));
  platform::AudioNote("number " + std::to_string(value));
  PlayRecordedWords(RecordedNumberWords(value), false);
}

void SpeakWordRun(std::string_view run) {
  std::string_view core = platform::Trim(run, " ");
  if (UpperCaseLatin(core) == "WWW") SpellText(core);
  else Synthesize(run);
}

}  // namespace

void PauseUnlessKey(int milliseconds) {
  platform::AudioNote("pause " + std::to_string(milliseconds));
  // Counts whole steps of 50 ms: 120 gives two, less than 50 none. Once a key waits, the remaining
  // steps pass without pausing.
  for (int i = 0; i < milliseconds / 50; ++i)
    if (!console::KeyWaiting()) console::Pause(50);
}

void SpeakPunctuation(std::string_view text) {
  if (text.empty() || console::KeyWaiting()) return;
  WaitWhileSpeaking();
  unsigned char mark = text[0];
  bool space_after = text.size() > 1 && text[1] == ' ';
  SpeakChar(mark);
  switch (mark) {
    case '(': case ')': case ':': case ';':
      PauseUnlessKey(ColonPause);
      break;
    case ',': case '-':
      if (space_after) PauseUnlessKey(CommaPause);
      break;
    case '.':
      if (space_after) PauseUnlessKey(PeriodPause);
      break;
  }
}

std::string UpperCaseLatin(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) {
    unsigned char ch = c;
    if (ch >= 'a' && ch <= 'z') c = static_cast<char>(ch - 32);
    else if (ch > 223) c = static_cast<char>(ch - 32);
  }
  return upper;
}

void SpeakText(std::string_view original) {
  std::string text(original);
  // A text of one character keeps it even if the setting lists it as silent.
  if (text.size() > 1) {
    for (char silent : console::ReadSuiteSettingDefault("AUDIRA", "CARACTERESNAOFALAR", ""))
      if (silent != ' ')
        for (char& c : text)
          if (c == silent) c = ' ';
  }
  if (EngineActive) {
    WaitWhileSpeaking();
    if (console::KeyWaiting()) return;
    engines::EngineSpeak(text);
    // The text may still sound after the return; the recorded sounds call WaitEngineText, which
    // waits on this flag before they start.
    EngineTextPending = true;
    return;
  }
  // The added blank gives a comma or period at the very end of the text its pause, since
  // SpeakPunctuation looks for a blank after the mark.
  text += ' ';
  // A stop left over from earlier speech would end the loop before its first piece.
  StopRequested = false;
  unsigned char last_symbol = ' ';
  int repeats = 0;
  std::string_view rest(text);
  while (!StopRequested && !rest.empty()) {
    if (console::KeyWaiting()) {
      StopSpeech();
      return;
    }
    // Zeros are said one by one because a numeric value would lose them: "007" plays the prompt
    // twice, then speaks 7.
    while (!rest.empty() && rest[0] == '0') {
      PlayPrompt("_zero");
      rest.remove_prefix(1);
    }
    if (rest.empty()) break;
    unsigned char ch = rest[0];
    if (ch >= '1' && ch <= '9') {
      std::size_t end = 0;
      while (end < rest.size() && (platform::IsAsciiDigit(rest[end]) || rest[end] == '-')) ++end;
      SpeakDigits(rest.substr(0, end));
      rest.remove_prefix(end);
    } else if (IsWordChar(ch)) {
      std::size_t end = 0;
      while (end < rest.size() && IsWordChar(rest[end])) ++end;
      SpeakWordRun(rest.substr(0, end));
      rest.remove_prefix(end);
      // A hyphen between letters is not spoken.
      if (rest.size() > 1 && rest[0] == '-' && platform::IsLetterOrHighByte(rest[1]))
        rest.remove_prefix(1);
    } else {
      if (ch == last_symbol) {
        // The first four of the same symbol are heard; from the fifth on each gives a click and,
        // turned into a blank, matches the silent case below.
        if (++repeats > 3) {
          PlayClick();
          ch = ' ';
        }
      } else {
        repeats = 0;
        last_symbol = ch;
      }
      if (ch == '-') {
        // With the added blank, "-5" is three characters long here, so the digit is seen and
        // "_MENOS" is played before the number.
        unsigned char next = rest.size() > 2 ? rest[1] : ' ';
        if (next == ' ' || next == '-') SpeakPunctuation(rest);
        else if (platform::IsAsciiDigit(next)) PlayPrompt("_MENOS");
        else SpeakChar('-');
      } else if (ch == ':' && rest.substr(0, 3) == "://") {
        // Says the colon without the pause of SpeakPunctuation; the slashes follow as ordinary
        // symbols in the next rounds.
        SpellText(rest.substr(0, 1));
      } else {
        switch (ch) {
          case '(': case ')': case ',': case '.': case ':': case ';':
            SpeakPunctuation(rest);
            break;
          case ' ': case '\r': case '\n':
            break;
          case '\t':
            PlayPrompt("_FON9");
            break;
          default:
            if (!console::KeyWaiting()) SpeakChar(ch);
        }
      }
      rest.remove_prefix(1);
    }
  }
}

void WriteSpoken(std::string_view text) {
  console::ConsoleWrite(text);
  SpeakText(text);
}

void WriteLineSpoken(std::string_view text) {
  WriteSpoken(text);
  console::ConsoleWrite("\r\n");
}

}  // namespace speech
