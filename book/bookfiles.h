#pragma once
// Finding a book's files in its work folder.
//
// Hrefs inside a book are written for readers on systems that ignore letter case, may be
// percent-encoded, and keep the UTF-8 bytes of the names they give, as the extracted files do. A
// reference is split at '/', percent-decoded segment by segment, and looked up one segment at a
// time: the exact name when it exists, else
// the first name (in byte order) that matches without regard to letter case. A reference that
// climbs out of the work folder, lexically or through a symbolic link, finds nothing.
#include <optional>
#include <string>
#include <string_view>

namespace book {

struct TBookRun;

// "%41" -> "A"; a '%' not followed by two hex digits stays as it is.
std::string PercentDecode(std::string_view text);

// The real path of the regular file that `reference` (UTF-8, '/' or '\' separated,
// possibly percent-encoded) names relative to the folder `workFolder`; nothing when it is missing
// or lies outside that folder.
std::optional<std::string> FindBookFile(const std::string& workFolder, std::string_view reference);

// A path inside the work folder made relative to it (workFolder + "/" taken off the front).
std::string WorkFolderReference(const std::string& workFolder, const std::string& path);

// The same for a path relative to the folder of the package document (a manifest href), by the
// run's WorkFolder and OpfPath.
std::optional<std::string> FindManifestFile(const TBookRun& run, std::string_view href);

}  // namespace book
