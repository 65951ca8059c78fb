#pragma once
// Libraries loaded at run time by path, and the functions they export.
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace platform {

// nullptr when the file cannot be loaded; the library's names stay private to it.
void* LoadSharedLibrary(const std::string& path);
// nullptr when the library does not export the name.
void* FindLibrarySymbol(void* library, const char* name);
void ReleaseSharedLibrary(void* library);

// A library loaded at run time with the functions it must export. A library's type derives
// from this one and declares each function once, as a member:
//   LIVRAUD_LIBRARY_FUNCTION(Open, snd_pcm_open);
// gives the member Open the type of snd_pcm_open in the library's header, and looks it up by
// the name the library exports it under (a header may rename a function to a versioned name).
class TRunTimeLibrary {
 public:
  TRunTimeLibrary() = default;
  TRunTimeLibrary(const TRunTimeLibrary&) = delete;
  TRunTimeLibrary& operator=(const TRunTimeLibrary&) = delete;

  // Loads the file and binds every declared function; when the file cannot be loaded or lacks
  // one of the names, nothing stays bound, the file is released again and the answer is false.
  // A loaded library stays loaded until Release.
  bool Load(const std::string& path);
  // Unbinds every function and releases the file.
  void Release();
  // Every function bound.
  bool Loaded = false;

  // Names the library must export besides the declared functions.
  void Require(std::initializer_list<const char*> names);
  // For TLibraryFunction: bind receives the function's address, or nullptr to unbind.
  void Declare(const char* name, std::function<void(void*)> bind);

 private:
  struct TEntry {
    const char* Name;
    std::function<void(void*)> Bind;
  };
  void* handle_ = nullptr;
  std::vector<TEntry> entries_;
};

// One function of a TRunTimeLibrary; called like the function itself.
template <typename Function>
class TLibraryFunction {
 public:
  TLibraryFunction(TRunTimeLibrary& library, const char* name) {
    library.Declare(name, [this](void* address) { function_ = reinterpret_cast<Function>(address); });
  }
  TLibraryFunction(const TLibraryFunction&) = delete;
  TLibraryFunction& operator=(const TLibraryFunction&) = delete;
  operator Function() const { return function_; }

 private:
  Function function_ = nullptr;
};

// The one library of its type, loaded from path on the first call (whether that worked shows in
// its Loaded).
template <typename Library>
const Library& LoadOnFirstUse(const std::string& path) {
  static Library library;
  static const bool tried = (library.Load(path), true);
  (void)tried;
  return library;
}

#define LIVRAUD_LIBRARY_TEXT(name) #name
// The name a function is exported under: its header's macro, where it has one, expanded.
#define LIVRAUD_LIBRARY_NAME(function) LIVRAUD_LIBRARY_TEXT(function)
#define LIVRAUD_LIBRARY_FUNCTION(member, function) \
  ::platform::TLibraryFunction<decltype(&::function)> member { *this, LIVRAUD_LIBRARY_NAME(function) }

}  // namespace platform
