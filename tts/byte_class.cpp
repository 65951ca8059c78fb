/*
 * Turns UTF-8 lists of letters into 256-entry tables, so that a byte's class is found by one array
 * lookup.
 */
#include "tts/byte_class.h"

#include "platform/cp1252.h"

namespace tts {

ByteClass MakeClass(const char* utf8_members) {
  ByteClass members{};
  // The cast keeps bytes above 127 from becoming negative indices.
  for (char c : platform::Utf8ToCp1252(utf8_members)) members[static_cast<unsigned char>(c)] = true;
  return members;
}

const ByteClass kConsonants = MakeClass("BCDFGHJKLMNPQRSTVWXYZÇÑbcdfghjklmnpqrstvwxyzçñ");
const ByteClass kLetters = MakeClass(
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
    "ÀÁÂÃÇÉÊÌÍÑÓÔÕÙÚÜàáâãçéêìíñóôõùúü");

}  // namespace tts
