#pragma once
// Opening a file that must be a regular one: a FIFO, folder or device is refused without being
// opened for reading, so that it can neither block nor be read as a file.
#include <string>

namespace platform {

struct TRegularFile {
  int Descriptor = -1;      // open for reading, closed on exec; -1 when refused or missing
  bool NotRegular = false;  // something other than a regular file is at the path
};
TRegularFile OpenRegularFile(const std::string& path);
// Closes a descriptor OpenRegularFile gave that no one else took over.
void CloseDescriptor(int descriptor);

}  // namespace platform
