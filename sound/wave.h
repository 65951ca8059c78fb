#pragma once
// Wave output: every recorded prompt, letter, number word, click, tone and synthesized sound
// reaches the sound device through here. Sounds are cut into a ring of 16 blocks of 8192
// bytes; a block counts as queued from the moment it is written until the device has played
// past it (WaveDone). A key press stops playback at once and the key stays queued.
#include <cstddef>
#include <cstdint>

namespace sound {

inline constexpr int MaxBlocks = 16;
inline constexpr int WaveBlockSize = 8192;

// Blocks written to the device and not yet reported done.
extern int QueuedBlocks;
// Playback stops as soon as a key is waiting (true for the whole run).
extern bool StopOnKey;
// While set, PlayWaveFile returns without waiting for the end of the sound.
extern bool WaveNoWait;
// Everything is played at 1.5 times its sample rate.
extern bool FastPlayback;
// Mono speech is shortened by dropping every other pitch period, or a prepared fast recording
// from the "rapido" sub-folder is played instead.
extern bool CompressPlayback;

// Module start: switches to their initial values, output chosen from the setting
// "SAIDADEAUDIO" of section "TRADUTOR". Runs on first use when not called before.
void WaveModuleStart();
// Module end: closes the device.
void WaveModuleEnd();

// Queues raw samples; 0 or a device error number. The data is not modified.
int PlayPcm(const std::uint8_t* data, std::size_t length, int rate, int channels, int bits);
// Lets events flow, then tells whether blocks are still queued; stops the output when a key
// is waiting (StopOnKey) or nothing is queued.
bool WavePlaying();
// Drops everything queued at once.
void StopWave();
// One block finished playing (called from the event loop by the audio output).
void WaveDone(int block_number);

}  // namespace sound
