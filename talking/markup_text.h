#pragma once
// Text and times as the talking book's XML files write them.
#include <cstdint>
#include <string>
#include <string_view>

namespace talking {

// Windows-1252 text as UTF-8 fit for XML text and attribute values.
std::string Escaped(const std::string& text);
// UTF-8 text fit for XML text and attribute values.
std::string EscapedUtf8(std::string_view text);

// Samples at `rate` in whole milliseconds, rounded.
std::uint64_t Milliseconds(std::uint64_t samples, int rate);
// Seconds with milliseconds, as clip times are written: "12.345s".
std::string Seconds(std::uint64_t samples, int rate);
// A duration in milliseconds as a full clock value: "1:02:03.456".
std::string FullClock(std::uint64_t ms);

}  // namespace talking
