#pragma once
// A temporary folder of the user's own, which no one else may enter or have prepared.
#include <string>

namespace platform {

// The user's private temporary folder "<name>-<uid>" inside $TMPDIR (else /tmp), readable by its
// owner only and kept between runs; with a trailing '/'. When that name is held by anything but
// a private folder of this user, a folder with a name nobody could have prepared ("<name>-" and
// ten random letters) is made instead. The folder is kept for the next call while it is still
// there and private, and made anew when it has disappeared; empty when it cannot be made.
std::string PrivateTempFolder(const std::string& name);

}  // namespace platform
