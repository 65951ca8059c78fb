#pragma once
// One conversion: the book is copied to a private temporary folder, checked, extracted by the
// outside unzip program into the work folder, its package documents are read and its text is
// written.
#include <cstdint>
#include <string>

namespace book {

// The whole conversion of the book at book_path into OutputFile; speaks its progress and every
// failure. False when the book could not be converted (the text may still hold what could be
// read).
bool ConvertBook(const std::string& book_path);

// Extension test, copy to the temporary folder, archive check, extraction into WorkFolder.
bool ExtractBook(const std::string& book_path);

// Runs the unzip program on the archive (its path in double quotes) inside WorkFolder and
// waits for it; false when it could not be started or reported an error.
bool RunUnzip(const std::string& quoted_archive_path);

// The user's private temporary folder "livraud-<uid>" inside $TMPDIR (else /tmp), readable by
// its owner only and kept between runs, so a book converted again is extracted over its old
// work folder; with a trailing '/'. When that name is held by anything but a private folder of
// this user, a folder with a name nobody could have prepared is made instead. Made anew when it
// has disappeared; empty when it cannot be made.
std::string TempFolder();

// What the central directory of a zip archive says, read before anything is extracted.
struct TArchiveSummary {
  bool IsZip = false;        // an end-of-central-directory record and a readable directory
  bool Unsafe = false;       // an entry would land outside the folder, or is a symbolic link
  std::uint64_t ExpandedSize = 0;  // sum of the entries' uncompressed sizes
  std::uint64_t Entries = 0;
};
TArchiveSummary SummarizeArchive(const std::string& archive_path);

// Whether an entry name would stay inside the folder it is extracted into.
bool EntryNameIsSafe(const std::string& name);

// Largest total size an archive may expand to, from setting "LIMITEEXTRACAO" (megabytes) of
// section "LIVRAUD"; 1024 MB when missing or not a positive number.
std::uint64_t ExtractionLimitBytes();

}  // namespace book
