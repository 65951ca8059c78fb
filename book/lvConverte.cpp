/*
 * Carries one book from its archive to its text file, speaking progress and failures on the way.
 * StartExtraction opens the archive silently and records what went wrong; ConvertBook later has
 * FinishExtraction speak it, then reads the container, the package and the contents into the run
 * and has the text written. After each stage of reading the archive's Fault is asked again, so
 * damage found midway stops the conversion. The stages build on each other through the shared
 * TBookRun, so their order matters.
 */
#include "book/lvConverte.h"

#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <system_error>

#include "book/book_archive.h"
#include "book/bookfiles.h"
#include "book/lvTrataXml.h"
#include "book/lvmsg.h"
#include "book/lvtrataHTML.h"
#include "book/lvvars.h"
#include "book/text_encoding.h"
#include "console/console.h"
#include "console/settings.h"
#include "platform/cp1252.h"
#include "platform/own_folder.h"
#include "platform/strings.h"
#include "platform/unicode_fold.h"
#include "speech/speak.h"
#include "speech/speak_sounds.h"

namespace book {

namespace fs = std::filesystem;

namespace {

constexpr std::uint64_t kDefaultLimitMegabytes = 1024;

}  // namespace

std::uint64_t ExtractionLimitBytes() {
  const std::string text = console::ReadSuiteSettingDefault(
      "LIVRAUD", "LIMITEEXTRACAO", std::to_string(kDefaultLimitMegabytes));
  // Text that is no number becomes 0, and 0 is replaced by the default, so "abc" and "0" both give
  // 1024 megabytes.
  std::uint64_t megabytes = platform::ParseWholeNumber<std::uint64_t>(text).value_or(0);
  if (megabytes == 0) megabytes = kDefaultLimitMegabytes;
  constexpr std::uint64_t kMegabyte = 1024 * 1024;
  // A limit too large to count in bytes is no limit at all.
  constexpr std::uint64_t kLargest = std::numeric_limits<std::uint64_t>::max();
  // Compared by division before multiplying, so the product cannot wrap round to a small limit.
  // 1024 gives 1073741824 bytes; above 17592186044415 megabytes the result is the largest 64-bit
  // number.
  return megabytes > kLargest / kMegabyte ? kLargest : megabytes * kMegabyte;
}

namespace {

// The messages of the reason the archive is refused or could not be read to its end.
std::vector<TExtraction::TMessage> MessagesOf(TArchiveFault fault) {
  // A cause with a message of its own is told first, with one line end, and the general LVERRORZ
  // closes with two. Encrypted and Damaged have only the general one.
  switch (fault) {
    case TArchiveFault::None: return {};
    case TArchiveFault::NotRegular: return {{"LVERRORE", 2}};
    case TArchiveFault::Unreadable: return {{"LVERRORC", 2}};
    case TArchiveFault::NotZip: return {{"LVERRNZP", 1}, {"LVERRORZ", 2}};
    case TArchiveFault::Hostile: return {{"LVERRHOS", 1}, {"LVERRORZ", 2}};
    case TArchiveFault::TooLarge: return {{"LVERRGRD", 1}, {"LVERRORZ", 2}};
    case TArchiveFault::Encrypted:
    case TArchiveFault::Damaged: return {{"LVERRORZ", 2}};
  }
  return {};
}

// Speaks why the archive could not be read to its end; false then.
bool ArchiveIsWhole(const TBookRun& run) {
  // Archive is used without a test, so this may be called only once FinishExtraction has returned
  // true.
  const TArchiveFault fault = run.Archive->Fault();
  for (const auto& [key, line_ends] : MessagesOf(fault)) SpeakMessage(key, line_ends);
  return fault == TArchiveFault::None;
}

// Whether the image folder's disk holds the book's images.
bool RoomForImages(const TBookRun& run, const std::string& image_folder) {
  // Images absent from the archive add nothing, and one listed twice is counted twice, so the sum
  // errs on the large side.
  std::uint64_t needed = 0;
  for (const TItem& item : run.Items)
    if (IsImage(item))
      if (const std::optional<std::size_t> entry = FindManifestFile(run, item.Href))
        needed += run.Archive->SizeOf(*entry);
  std::error_code error;
  const fs::space_info space = fs::space(image_folder, error);
  // When the free space cannot be learnt, the images are taken to fit.
  return error || needed <= space.available;
}

// Makes the image folder and copies the images into it; false, spoken, when there is no room.
bool CopyImagesOf(const TBookRun& run) {
  SpeakMessage("LVEXTIMG", 2);
  const std::string image_folder = ImageFolder(run);
  // The folder is made before the room is checked: asking for the space of a path that does not
  // exist fails, and a failure counts as room.
  if (!platform::MakeRealFolder(image_folder)) {
    SpeakMessage("LVERRORC", 2);
    return false;
  }
  if (!RoomForImages(run, image_folder)) {
    SpeakMessage("LVERRESP", 1);
    SpeakMessage("LVERRORZ", 2);
    return false;
  }
  CopyImages(run, image_folder);
  return true;
}

}  // namespace

TExtraction StartExtraction(TBookRun& run) {
  TExtraction extraction;
  // BookExtension comes from SetBookNames, which must have run before. On this return no archive
  // has been opened.
  if (UpperCase(run.BookExtension) != ".EPUB") {
    extraction.Failure = {{"LVERRORE", 2}};
    return extraction;
  }
  TArchiveFault fault = TArchiveFault::None;
  run.Archive = TBookArchive::Open(run.BookPath, ExtractionLimitBytes(), fault);
  extraction.Failure = MessagesOf(fault);
  // An encrypted entry is told by the extraction's error, after the click, as a damaged one is.
  extraction.Checked = fault == TArchiveFault::None || fault == TArchiveFault::Encrypted;
  return extraction;
}

bool FinishExtraction(const TExtraction& extraction) {
  if (extraction.Checked) speech::PlayClick();
  for (const auto& [key, line_ends] : extraction.Failure) SpeakMessage(key, line_ends);
  return extraction.Failure.empty();
}

bool ConvertBook(TBookRun& run, const TExtraction& extraction) {
  SpeakMessage("LVPROCES", 2);
  run.Encoding = TextEncodingSetting();
  if (!FinishExtraction(extraction)) return false;
  // A container that gives no path is not yet the end: ReadPackage still tries whatever OpfPath
  // the run holds. The result stays false even if a text is written.
  bool complete = ReadContainer(run) == TContainerResult::Read;
  // Asked before the container's own message, so that a damaged archive is told as the cause and
  // not as a missing container.
  if (!ArchiveIsWhole(run)) return false;
  if (!complete) SpeakMessage("LVERRCNT", 2);
  if (!ReadPackage(run)) {
    // Here too damage is the truer reason, and LVERROPF is kept for a whole archive whose package
    // document cannot be read.
    if (!ArchiveIsWhole(run)) return false;
    SpeakMessage("LVERROPF", 2);
    return false;
  }
  if (run.ExtractImages && !CopyImagesOf(run)) return false;
  // These three work from what ReadPackage stored and have to be done before the text is written.
  // The result of ReadNcx is ignored, since a book may have no toc.ncx.
  FindTocHref(run);
  ReadNcx(run);
  FindNavHref(run);
  const TBookTextReport report = WriteBookText(run);
  if (!ArchiveIsWhole(run)) return false;
  // An unread document does not stop the conversion: each is named aloud and the text keeps the
  // others, but the run counts as failed.
  for (const std::string& href : report.UnreadDocuments) {
    SpeakMessage("LVERRCAP", 0);
    speech::WriteLineSpoken(platform::Utf8ToCp1252(href));
    complete = false;
  }
  if (report.NoDocument) {
    SpeakMessage("LVERRNCP", 2);
    return false;
  }
  if (report.NoText) {
    SpeakMessage("LVERRVAZ", 2);
    return false;
  }
  if (!report.Written) {
    SpeakMessage("LVERRGRV", 2);
    return false;
  }
  if (platform::FoldingLackedIcu()) {
    SpeakMessage("LVFALTAI", 0);
    speech::WriteLineSpoken(platform::IcuPackage());
    console::ConsoleWrite("\r\n");
  }
  SpeakMessage("LVLOCALS", 1);
  speech::WriteLineSpoken(platform::Utf8ToCp1252(run.OutputFile));
  console::KeepOnScreenAfterEnd(MessageText("LVLOCALS") + platform::Utf8ToCp1252(run.OutputFile));
  console::ConsoleWrite("\r\n");
  SpeakMessage("LVFPROCE", 2);
  // False here means that a text was written although the container or some document could not be
  // read.
  return complete;
}

}  // namespace book
