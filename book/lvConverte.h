#pragma once
// One conversion: the book is copied to a private temporary folder, checked, extracted by the
// outside unzip program into the work folder, its package documents are read and its text is
// written.
#include <cstdint>
#include <string>

namespace book {

struct TBookRun;

// The whole conversion of the run's book (BookPath) into its OutputFile; speaks its progress and
// every failure. False when the book could not be converted (the text may still hold what could
// be read).
bool ConvertBook(TBookRun& run);

// Extension test, copy to the temporary folder, archive check, extraction into the run's
// WorkFolder.
bool ExtractBook(TBookRun& run);

// Sets the run's WorkFolder, runs the unzip program on the archive (its path in double quotes)
// inside it and waits for it; false when it could not be started or reported an error.
bool RunUnzip(TBookRun& run, const std::string& quoted_archive_path);

// The user's private temporary folder "livraud-<uid>", with a trailing '/'; empty when it cannot
// be made.
std::string TempFolder();

// Largest total size an archive may expand to, from setting "LIMITEEXTRACAO" (megabytes) of
// section "LIVRAUD"; 1024 MB when missing or not a positive number.
std::uint64_t ExtractionLimitBytes();

}  // namespace book
