#pragma once
// Audio files decoded through FFmpeg's libraries, from a path or from their bytes in memory: the
// samples of the first channel, a frame at a time. An MP3 file's information frame tells the
// decoder its encoder's delay and padding, which are left out, as players leave them out.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// FFmpeg's libraries could be loaded (they are a suggestion of the package, not a dependency).
bool AudioDecoderLoaded();

// Takes the next decoded samples, floats from -1 to 1; false stops the decoding.
using TTakeSamples = std::function<bool(std::vector<float>& samples)>;

// Hands the decoded samples of the file at path to `take`; false when it cannot be decoded, is
// not at `rate` or `take` fails.
bool DecodeAudioFile(const std::string& path, int rate, const TTakeSamples& take);

// Seconds of audio decoded from an audio file's bytes; nothing when they cannot be decoded.
std::optional<double> DecodedSeconds(std::string_view bytes);

}  // namespace platform
