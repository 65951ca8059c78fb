#pragma once
// Opening a web address, a program or a document named in a text field.
#include <string_view>

namespace speech {

// Starts, without waiting for it, what opens the target (cut to 255 characters):
//  - an address ("http://", "https://", "www.") with the program of the setting "PROG.HTM" of
//    section "AUDIRA", the address as its argument;
//  - a target whose extension (the three characters after its first '.', or its first three
//    characters when it has none) is EXE or COM: that program itself, taken in the current folder
//    unless its path is absolute;
//  - any other target with the program of "PROG.<extension>", the target as its argument.
// Addresses and documents without such a setting open with xdg-open. A launch that fails has no
// effect that the user could notice.
void OpenLinkOrFile(std::string_view target);

}  // namespace speech
