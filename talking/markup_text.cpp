/*
 * Writes text and times for XML. Both escaping functions share EntityFor and differ in the bytes
 * it leaves alone: one converts them from Windows-1252, the other copies them as UTF-8.
 */
#include "talking/markup_text.h"

#include <cinttypes>
#include <cstdio>

#include "platform/cp1252.h"

namespace talking {
namespace {

// The entity for a character XML gives a meaning to, else nothing.
const char* EntityFor(char c) {
  switch (c) {
    case '&': return "&amp;";
    case '<': return "&lt;";
    case '>': return "&gt;";
    case '"': return "&quot;";
    default: return nullptr;
  }
}

}  // namespace

std::string Escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    // The cast keeps bytes above 127 from becoming negative where char is signed.
    if (const char* entity = EntityFor(c)) out += entity;
    else platform::AppendCp1252AsUtf8(out, static_cast<unsigned char>(c));
  }
  return out;
}

std::string EscapedUtf8(std::string_view text) {
  std::string out;
  for (char c : text) {
    // Bytes of a multibyte UTF-8 character are all above 127, so none matches an entity.
    if (const char* entity = EntityFor(c)) out += entity;
    else out += c;
  }
  return out;
}

std::uint64_t Milliseconds(std::uint64_t samples, int rate) {
  // Half the rate rounds to nearest: at 16000, 8 samples give 1 ms and 7 give 0. The rate must not
  // be zero.
  return (samples * 1000 + static_cast<std::uint64_t>(rate) / 2) / static_cast<std::uint64_t>(rate);
}

std::string Seconds(std::uint64_t samples, int rate) {
  char text[32];
  std::uint64_t ms = Milliseconds(samples, rate);
  std::snprintf(text, sizeof text, "%" PRIu64 ".%03" PRIu64 "s", ms / 1000, ms % 1000);
  return text;
}

std::string FullClock(std::uint64_t ms) {
  char text[40];
  std::snprintf(text, sizeof text, "%" PRIu64 ":%02" PRIu64 ":%02" PRIu64 ".%03" PRIu64, ms / 3600000,
                ms / 60000 % 60, ms / 1000 % 60, ms % 1000);
  return text;
}

}  // namespace talking
