#pragma once
// Sound output: a device that plays blocks of PCM samples in order and reports, on the event
// loop, each block that has been played. The output is chosen by a setting value:
//   ""                    the ALSA device "default"
//   "arquivo:PATH"        capture: every played block is written to the WAVE file PATH and
//                         logged in PATH.log; blocks count as played at once
//   "arquivo-real:PATH"   the same, but blocks take their real duration to play
//   "silencio"            the silent output: blocks count as played at once
//   any other name        the first ALSA output whose name or description (first line)
//                         equals it without regard to case, else the first sound card whose
//                         name or long name does; "default" when none does
// When the ALSA device cannot be opened the silent output takes over for the rest of the run.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace platform {

// Chooses the output for the next AudioOpen (closes the current one).
void AudioSelectOutput(const std::string& setting);
// What is in use: "alsa:<pcm name>", "capture:<path>" or "silent".
std::string AudioOutputName();
// The ALSA device that could not be opened, so that the silent output took over; else empty.
std::string AudioFailedDevice();

// Opens the output for a PCM format (bits 8 unsigned or 16 signed little-endian); 0 or an
// error number. An already open output is closed first.
int AudioOpen(int rate, int bits, int channels);
void AudioClose();

// Queues one block; data must stay valid until the block is reported played. 0 or an error.
int AudioWrite(int block_number, const std::uint8_t* data, std::size_t length);
// Drops every queued block at once; each is reported played before this returns.
void AudioDrop();
// Receives the number of each block that has been played (or dropped), on the event loop.
void SetAudioBlockDone(std::function<void(int block_number)> handler);

// Adds a line to the capture log ("note TEXT"); nothing on other outputs.
void AudioNote(const std::string& text);

}  // namespace platform
