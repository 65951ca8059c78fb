#pragma once
// One conversion: the book is copied to a private temporary folder, checked, extracted by the
// outside unzip program into the work folder, its package documents are read and its text is
// written.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace book {

struct TBookRun;

// An extraction under way. It is started ahead of the conversion's spoken progress, so that the
// unzip program works while the program speaks; what went wrong is spoken when it is finished.
struct TExtraction {
  using TMessage = std::pair<const char*, int>;  // a message key and its line ends
  std::vector<TMessage> Failure;                  // spoken in order; empty while all went well
  bool ReachedUnzip = false;                      // the archive passed its checks
  std::string Copy;                               // the book's copy in the temporary folder
};

// Extension test, copy to the temporary folder, archive check, and the unzip program started in
// the run's WorkFolder (which it sets); speaks nothing.
TExtraction StartExtraction(TBookRun& run);

// Plays the click of work started when the archive passed its checks, then speaks the failure, or
// waits for the unzip program and removes the copy; false when the book was not extracted.
bool FinishExtraction(const TExtraction& extraction);

// The whole conversion of the run's book (BookPath) into its OutputFile, from its extraction
// started with StartExtraction; speaks its progress and every failure. False when the book could
// not be converted (the text may still hold what could be read).
bool ConvertBook(TBookRun& run, const TExtraction& extraction);

// The user's private temporary folder "livraud-<uid>", with a trailing '/'; empty when it cannot
// be made.
std::string TempFolder();

// Largest total size an archive may expand to, from setting "LIMITEEXTRACAO" (megabytes) of
// section "LIVRAUD"; 1024 MB when missing or not a positive number.
std::uint64_t ExtractionLimitBytes();

}  // namespace book
