#pragma once
// Reading a book's files from the run's archive by the references the book gives them.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace book {

struct TBookRun;

// Reads the file that `reference` names in the run's archive into `bytes`; false when it is
// missing or could not be read (a damaged entry also sets the archive's fault).
bool ReadBookFile(const TBookRun& run, std::string_view reference, std::string& bytes);

// The same for a path relative to the folder of the package document (a manifest href).
std::optional<std::size_t> FindManifestFile(const TBookRun& run, std::string_view href);
bool ReadManifestFile(const TBookRun& run, std::string_view href, std::string& bytes);

}  // namespace book
