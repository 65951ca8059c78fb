#pragma once
// Test fixture for the line editor and the file chooser: headless console, sound to the capture
// output, a folder of tiny recordings for every character and prompt (so the capture log tells
// what was heard), and a typist that hands over one key at a time whenever the program waits
// for one (as a user would; queued type-ahead would be discarded by warning tones).
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "tests/sound/capture_fixture.h"
#include "console/back_end.h"
#include "console/console.h"
#include "console/console_input.h"
#include "console/keyboard.h"
#include "engines/diphone.h"
#include "platform/event_loop.h"
#include "speech/state.h"
#include "sound/wave.h"

namespace editor_test {

namespace fs = std::filesystem;

// One key of a script: plain codes pushed as they are, a key pressed with modifiers, or the
// bytes a terminal sends for it (decoded as terminal input is).
struct TKey {
  std::vector<unsigned char> codes;
  int virtual_key = 0;
  console::TKeyModifiers modifiers;
  std::string terminal_bytes;
};

inline TKey Code(unsigned char code) { return {{code}, 0, {}, {}}; }
inline TKey Ext(unsigned char code) { return {{0, code}, 0, {}, {}}; }
inline TKey Shifted(int virtual_key) { return {{}, virtual_key, {true, false, false}, {}}; }
inline TKey WithAlt(int virtual_key) { return {{}, virtual_key, {false, false, true}, {}}; }
inline TKey Sent(std::string bytes) { return {{}, 0, {}, std::move(bytes)}; }
inline std::vector<TKey> Typed(const std::string& text) {
  std::vector<TKey> keys;
  for (char c : text) keys.push_back(Code(static_cast<unsigned char>(c)));
  return keys;
}
inline std::vector<TKey> operator+(std::vector<TKey> a, const std::vector<TKey>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Extended key codes.
inline constexpr unsigned char kUp = 72, kDown = 80, kLeft = 75, kRight = 77, kHome = 71,
                               kEnd = 79, kDelete = 83, kPgUp = 73, kPgDn = 81, kInsert = 82,
                               kF1 = 59, kF2 = 60, kF4 = 62, kF5 = 63, kF12 = 70, kCtrlF5 = 98,
                               kCtrlF11 = 104,
                               kCtrlLeft = 115, kCtrlRight = 116, kCtrlInsert = 255,
                               kShiftInsert = 254;

class EditorTest : public sound_test::CaptureTest {
 protected:
  void SetUp() override {
    StartCapture();
    const fs::path sounds = dir_ / "sons";
    fs::create_directories(sounds);
    const std::vector<std::uint8_t> tick = sound_test::WaveBytes({128, 129, 128, 127});
    for (int code = 0; code < 256; ++code)
      sound_test::WriteFile(sounds / ("_" + std::to_string(code) + ".wav"), tick);
    for (const char* key : {"_DEL", "_APFCPO", "_APICPO", "_CPOAPA", "_FALACI", "_FALDLG",
                            "_VELOC", "_BUSCAR", "_ACHEI", "_NAOACH", "_FON65", "_FON9", "_zero",
                            "_MENOS", "_unknown", "_SEMBAT", "_SEMENER", "dtmf_0", "dtmf_1",
                            "dtmf_2", "dtmf_3", "dtmf_4", "dtmf_5", "dtmf_6", "dtmf_7", "dtmf_8",
                            "dtmf_9", "dtmf_#", "dtmf_X"})
      sound_test::WriteFile(sounds / (std::string(key) + ".wav"), tick);
    speech::PromptFolder = sounds.string() + "/";
    engines::DiphoneLettersFolder = sounds.string() + "/";
    speech::EchoTyping = true;
    speech::SpeakEverything = true;
    console::InitConsole();
  }

  void TearDown() override {
    typist_.reset();
    sound_test::CaptureTest::TearDown();
  }

  void SetLegacyCursor(bool legacy) {
    console::TDisplaySettings settings = console::DisplaySettings();
    settings.LegacyCursor = legacy;
    console::SelectConsoleBackEnd(console::TConsoleBackEnd::kHeadless);
    console::OverrideDisplaySettings(settings);
    console::InitConsole();
  }

  // The keys are typed one by one, each while the program waits for a key with nothing queued
  // and no sound pending: a key typed while the program still speaks would (rightly) silence it.
  void Type(const std::vector<TKey>& keys,
            std::chrono::milliseconds gap = std::chrono::milliseconds(1)) {
    script_.assign(keys.begin(), keys.end());
    typist_ = std::make_unique<platform::TTimer>(platform::Clock::now(), [this, gap](platform::TTimer& timer) {
      if (console::WaitingForKey() && console::QueuedKeyCount() == 0 && sound::QueuedBlocks == 0 &&
          !script_.empty()) {
        const TKey key = script_.front();
        script_.pop_front();
        if (!key.terminal_bytes.empty())
          console::InjectKeyBytes(key.terminal_bytes);
        else if (key.virtual_key != 0)
          console::HandleKeyDown(key.virtual_key, key.modifiers);
        else
          for (unsigned char code : key.codes) console::PushKey(code);
      }
      if (script_.empty())
        timer.Disable();
      else
        timer.SetDeadline(platform::Clock::now() + gap);
    });
  }

  bool AllTyped() const { return script_.empty(); }

  // What was heard, in order: recordings by their key ("_DEL", "_97"), and the other notes of
  // the capture log ("click", "warning", ...).
  std::vector<std::string> Sounds() const {
    std::vector<std::string> heard;
    for (const std::string& note : Logged("note ")) {
      if (note.rfind("file ", 0) == 0)
        heard.push_back(fs::path(note.substr(5)).stem().string());
      else
        heard.push_back(note);
    }
    return heard;
  }

  // Sounds() without the synthesizer's units, its pauses and the blank runs that close texts:
  // what was chosen to be said.
  std::vector<std::string> Spoken() const {
    std::vector<std::string> said;
    for (const std::string& item : Sounds()) {
      const bool blank = item.rfind("synth", 0) == 0 && item.find_first_not_of(' ', 6) == std::string::npos;
      if (!blank && item.rfind("unit ", 0) != 0 && item.rfind("pause ", 0) != 0) said.push_back(item);
    }
    return said;
  }

  // The recorded file of a character.
  static std::string Char(unsigned char c) { return "_" + std::to_string(int(c)); }

 private:
  std::deque<TKey> script_;
  std::unique_ptr<platform::TTimer> typist_;
};

}  // namespace editor_test
