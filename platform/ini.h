#pragma once
// Profile (INI) files read and written by the rules of the Windows profile functions: section
// and key names compared without regard to case, values returned without surrounding blanks
// (and without one pair of enclosing quotes), the first matching section and key win. Files are
// Windows-1252 bytes; CR LF and LF line ends are read alike.
#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// The value of key in section of the file at path, cut to buffer_size - 1 bytes; default_value
// (without trailing blanks) when the file, section or key is missing.
std::string ReadProfileString(std::string_view section, std::string_view key,
                              std::string_view default_value, const std::string& path,
                              std::size_t buffer_size);

// Sets key in section to value. An existing entry is replaced in place; a new key goes after the
// last entry of its section; a missing section is added at the end; a missing file and its folder
// are created. Every other line keeps its bytes. The new text is written to a temporary file in
// the same folder and renamed over the old one. Writers take turns by an advisory lock on the
// folder, held from the reading to the renaming, so that concurrent writers lose no key. Returns
// false when the file could not be written.
bool WriteProfileString(std::string_view section, std::string_view key, std::string_view value,
                        const std::string& path);

}  // namespace platform
