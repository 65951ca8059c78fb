#pragma once
// Test fixture: the capture output plus a started speech interface over a small voice: one
// short recording per character and per "_" prompt, and an empty diphone database (the
// synthesizer starts and plays nothing; what it was given is in the capture log).
#include <string>

#include "tests/sound/capture_fixture.h"
#include "engines/diphone.h"
#include "speech/speak.h"
#include "speech/speak_control.h"
#include "speech/speak_sounds.h"
#include "speech/startup.h"
#include "speech/state.h"

namespace speech_test {

using namespace sound_test;  // the capture fixture the speech tests build on

class SpeechTest : public CaptureTest {
 protected:
  void StartSpeech(const std::string& extra_settings = "", bool real_time = false) {
    StartCapture(real_time);
    fs::path letters = dir_ / "letras";
    fs::path diphones = dir_ / "difones";
    std::vector<std::uint8_t> sound = WaveBytes(std::vector<std::uint8_t>(300, 140));
    for (int code = 0; code < 256; ++code)
      WriteFile(letters / ("_" + std::to_string(code) + ".wav"), sound);
    for (const char* key : {"_unknown", "_zero", "_MENOS", "_FON9"})
      WriteFile(letters / (std::string(key) + ".wav"), sound);
    for (const char* file : {"DIFONES2.IND", "DIFONES2.DIF", "regras.rgr", "portug.exc"})
      WriteFile(diphones / file, {});
    std::ofstream(dir_ / "config" / "Audira.ini")
        << "[TRADUTOR]\nSAIDADEAUDIO=arquivo" << (real_time ? "-real" : "") << ":" << capture_
        << "\ndirLetras=" << letters.string() << "\nDIRDIFONES=" << diphones.string() << "\n"
        << extra_settings;
    sound::WaveModuleStart();
    speech::SpeechModuleStart();
    speech::SpeechStart(3, (dir_ / "prompts").string());
  }

  void TearDown() override {
    speech::EngineActive = false;
    sound::FastPlayback = sound::CompressPlayback = false;
    CaptureTest::TearDown();
  }

  // What sounded, in order: recorded files by name, number words, synthesized runs, pauses,
  // clicks, tones; joined with " | ".
  std::string Heard() const {
    std::string heard;
    for (const std::string& note : Logged("note ")) {
      std::string item;
      if (note.rfind("file ", 0) == 0) {
        fs::path file(note.substr(5));
        item = file.stem().string();
        if (file.parent_path().filename() == "rapido") item = "rapido/" + item;
      } else if (note.rfind("unit ", 0) != 0 &&
                 (note.rfind("synth ", 0) != 0 || note.find_first_not_of(' ', 6) != std::string::npos)) {
        item = note;  // runs of blanks only (the space closing every text) are left out
      }
      if (item.empty()) continue;
      if (!heard.empty()) heard += " | ";
      heard += item;
    }
    return heard;
  }
};

}  // namespace speech_test
