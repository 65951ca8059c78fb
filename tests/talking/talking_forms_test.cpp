/*
 * Runs ReadTalkingForms over a table of comma-separated lists and checks which output forms each
 * one switches on. One bad item rejects the whole list, so a case with Read false expects no value
 * at all.
 */
#include "talking/talking_forms.h"

#include <gtest/gtest.h>

namespace talking {
namespace {

TEST(TalkingForms, ListsInAnyCaseWithBlanks) {
  struct Case {
    const char* List;
    bool Read, Daisy, Epub3, M4b;
  } cases[] = {
      {"DAISY", true, true, false, false},          {"m4b", true, false, false, true},
      {" Daisy , M4b ", true, true, false, true},   {"M4B,M4B", true, false, false, true},
      {"epub3", true, false, true, false},          {"EPUB3, daisy ,m4B", true, true, true, true},
      {"", false, false, false, false},             {"daisy,", false, false, false, false},
      {"EPUB9", false, false, false, false},        {"EPUB", false, false, false, false},
      {"DAISY;M4B", false, false, false, false},    {"DAISYM4B", false, false, false, false},
  };
  // Repeated names are accepted, but an empty item is not: "daisy," fails although its first item
  // is valid.
  for (const Case& c : cases) {
    std::optional<TTalkingForms> forms = ReadTalkingForms(c.List);
    ASSERT_EQ(forms.has_value(), c.Read) << c.List;
    // A rejected list holds no forms, so reading its flags would dereference an empty optional.
    if (!forms) continue;
    EXPECT_EQ(forms->Daisy, c.Daisy) << c.List;
    EXPECT_EQ(forms->Epub3, c.Epub3) << c.List;
    EXPECT_EQ(forms->M4b, c.M4b) << c.List;
  }
}

}  // namespace
}  // namespace talking
