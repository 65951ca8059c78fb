#pragma once
// The desktop clipboard through the usual command-line tools: wl-copy/wl-paste under
// Wayland, xclip under X. Each is started with an argument vector, never through a shell.
#include <optional>
#include <string>

namespace platform {

// Hands text (UTF-8) to the desktop clipboard; false when no tool is available or it failed.
bool CopyToDesktopClipboard(const std::string& text);
// The desktop clipboard's text; nothing when no tool is available or it failed.
std::optional<std::string> PasteFromDesktopClipboard();

// Standard base64, as OSC 52 wants it.
std::string Base64(const std::string& bytes);

}  // namespace platform
