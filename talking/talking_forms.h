#pragma once
// The forms a talking book is written in, from one synthesis: the DAISY 2.02 folder, the EPUB 3
// with media overlays and the M4B audiobook with a chapter per section. They are named in a list
// such as "daisy,EPUB3,M4B".
#include <optional>
#include <string_view>

namespace talking {

struct TTalkingForms {
  bool Daisy = false, Epub3 = false, M4b = false;
};

// The forms a comma-separated list names, in any letter case and with blanks around the names;
// nothing when the list is empty or names an unknown form.
std::optional<TTalkingForms> ReadTalkingForms(std::string_view list);

}  // namespace talking
