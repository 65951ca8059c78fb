/*
 * Wraps the dlopen family and keeps a list of names with bind callbacks, through which loading
 * hands out addresses and releasing takes them back.
 */
#include "platform/shared_library.h"

#include <dlfcn.h>

namespace platform {

void* LoadSharedLibrary(const std::string& path) { return dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL); }

void* FindLibrarySymbol(void* library, const char* name) { return library ? dlsym(library, name) : nullptr; }

void ReleaseSharedLibrary(void* library) {
  if (library) dlclose(library);
}

void TRunTimeLibrary::Declare(const char* name, std::function<void(void*)> bind) {
  entries_.push_back({name, std::move(bind)});
}

void TRunTimeLibrary::Require(std::initializer_list<const char*> names) {
  // With no callback, Load only checks that the name exists.
  for (const char* name : names) Declare(name, nullptr);
}

bool TRunTimeLibrary::Load(const std::string& path) {
  // Drops any library loaded before, so its handle is not lost when overwritten.
  Release();
  handle_ = LoadSharedLibrary(path);
  if (!handle_) return false;
  for (const TEntry& entry : entries_) {
    void* address = FindLibrarySymbol(handle_, entry.Name);
    if (!address) {
      // Entries earlier in the list are already bound, so this resets them too.
      Release();
      return false;
    }
    if (entry.Bind) entry.Bind(address);
  }
  Loaded = true;
  return true;
}

void TRunTimeLibrary::Release() {
  // Unbinds before closing, so no bound pointer outlives the handle.
  for (const TEntry& entry : entries_)
    if (entry.Bind) entry.Bind(nullptr);
  ReleaseSharedLibrary(handle_);
  handle_ = nullptr;
  Loaded = false;
}

}  // namespace platform
