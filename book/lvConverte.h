#pragma once
// One conversion: the book's archive is opened and checked, its package documents are read from
// it and its text is written. Nothing of the book is written to disk but its text and, when asked,
// its images.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace book {

struct TBookRun;

// The archive's opening and checks, made ahead of the conversion's spoken progress; what went
// wrong is spoken when it is finished.
struct TExtraction {
  using TMessage = std::pair<const char*, int>;  // a message key and its line ends
  std::vector<TMessage> Failure;                  // spoken in order; empty while all went well
  bool Checked = false;                           // the archive is a zip whose names and sizes pass
};

// Extension test, the book's archive opened and checked and made the run's Archive; speaks
// nothing.
TExtraction StartExtraction(TBookRun& run);

// Plays the click of work started when the archive passed its checks, then speaks the failure;
// false when the book cannot be read.
bool FinishExtraction(const TExtraction& extraction);

// The whole conversion of the run's book (BookPath) into its OutputFile, from its extraction
// started with StartExtraction; speaks its progress and every failure. False when the book could
// not be converted (the text may still hold what could be read).
bool ConvertBook(TBookRun& run, const TExtraction& extraction);

// Largest total size an archive may expand to, from setting "LIMITEEXTRACAO" (megabytes) of
// section "LIVRAUD"; 1024 MB when missing or not a positive number.
std::uint64_t ExtractionLimitBytes();

}  // namespace book
