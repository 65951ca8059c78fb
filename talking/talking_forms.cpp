/*
 * Cuts the list at its commas and sets a flag for each name recognised; one unknown name discards
 * the flags already set.
 */
#include "talking/talking_forms.h"

#include "platform/strings.h"

namespace talking {

std::optional<TTalkingForms> ReadTalkingForms(std::string_view list) {
  TTalkingForms forms;
  bool any = false;
  while (true) {
    std::size_t comma = list.find(',');
    // An empty name matches no form, so both "" and "daisy," give nothing.
    std::string name = platform::AsciiUpper(platform::Trim(list.substr(0, comma), platform::kBlankAndTab));
    if (name == "DAISY") forms.Daisy = true;
    else if (name == "EPUB3") forms.Epub3 = true;
    else if (name == "M4B") forms.M4b = true;
    else return std::nullopt;
    any = true;
    if (comma == std::string_view::npos) break;
    list.remove_prefix(comma + 1);
  }
  if (!any) return std::nullopt;
  return forms;
}

}  // namespace talking
