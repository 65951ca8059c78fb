#pragma once
// A text written in UTF-8 or UTF-16 (either byte order), for tests of the decoders.

#include <string>
#include <string_view>

#include "platform/cp1252.h"

enum class Form { Utf8, LittleEndian, BigEndian };

// The bytes of a text in one encoding form, with a byte-order mark when asked.
inline std::string Encode(std::u32string_view text, Form form, bool mark) {
  std::string out;
  auto unit = [&](char32_t u) {
    if (form == Form::LittleEndian) {
      out += static_cast<char>(u & 0xFF);
      out += static_cast<char>(u >> 8);
    } else {
      out += static_cast<char>(u >> 8);
      out += static_cast<char>(u & 0xFF);
    }
  };
  if (mark) {
    if (form == Form::Utf8) out += "\xEF\xBB\xBF";
    else unit(0xFEFF);
  }
  for (char32_t c : text) {
    if (form != Form::Utf8) {
      if (c >= 0x10000) {
        unit(0xD800 + ((c - 0x10000) >> 10));
        unit(0xDC00 + ((c - 0x10000) & 0x3FF));
      } else {
        unit(c);
      }
    } else {
      platform::AppendCodePointAsUtf8(c, out);
    }
  }
  return out;
}
