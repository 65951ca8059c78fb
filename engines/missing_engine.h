#pragma once
// What a speech engine that did not open lacks, told in the user's words: the library it loads,
// with the Debian package that holds it, or the Speech Dispatcher daemon.
#include <string>

namespace engines {

// Windows-1252 text naming what the engine of the kind lacks, for a user who asked for it.
std::string MissingEnginePart(int kind);

}  // namespace engines
