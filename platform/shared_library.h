#pragma once
// Libraries loaded at run time by path, and the addresses of the names they export.
#include <string>

namespace platform {

// nullptr when the file cannot be loaded; the library's names stay private to it.
void* LoadSharedLibrary(const std::string& path);
// nullptr when the library does not export the name.
void* FindLibrarySymbol(void* library, const char* name);
void ReleaseSharedLibrary(void* library);

// Points function at the library's function of that name; false when it exports none.
template <typename Function>
bool FindLibraryFunction(void* library, const char* name, Function& function) {
  function = reinterpret_cast<Function>(FindLibrarySymbol(library, name));
  return function != nullptr;
}

}  // namespace platform
