/*
 * Thin wrappers over the dynamic loader; lookup and release accept a null library, so a failed
 * load can be passed on.
 */
#include "platform/shared_library.h"

#include <dlfcn.h>

namespace platform {

void* LoadSharedLibrary(const std::string& path) { return dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL); }

void* FindLibrarySymbol(void* library, const char* name) { return library ? dlsym(library, name) : nullptr; }

void ReleaseSharedLibrary(void* library) {
  if (library) dlclose(library);
}

}  // namespace platform
