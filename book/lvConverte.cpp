#include "book/lvConverte.h"

#include <cstdint>
#include <limits>
#include <filesystem>
#include <system_error>

#include "book/auExec.h"
#include "book/lvTrataXml.h"
#include "book/lvmsg.h"
#include "book/lvtrataHTML.h"
#include "book/lvvars.h"
#include "book/text_encoding.h"
#include "book/zip_directory.h"
#include "console/console.h"
#include "console/settings.h"
#include "platform/cp1252.h"
#include "platform/link_or_copy.h"
#include "platform/strings.h"
#include "platform/temp_folder.h"
#include "speech/speak.h"
#include "speech/speak_sounds.h"

namespace book {

namespace fs = std::filesystem;

namespace {

constexpr std::uint64_t kDefaultLimitMegabytes = 1024;

// Reports a refusal of the archive: the reason, then the general extraction failure.
bool Refuse(const char* reason_key) {
  SpeakMessage(reason_key, 1);
  SpeakMessage("LVERRORZ", 2);
  return false;
}

// A name for the copy and the work folder: the book's name without the double quote, which
// would break the quoting of the unzip arguments.
std::string InternalName(const TBookRun& run) {
  std::string name = run.BookName;
  for (char& c : name)
    if (c == '"') c = '_';
  return name;
}

}  // namespace

std::uint64_t ExtractionLimitBytes() {
  const std::string text = console::ReadSuiteSettingDefault(
      "LIVRAUD", "LIMITEEXTRACAO", std::to_string(kDefaultLimitMegabytes));
  std::uint64_t megabytes = platform::ParseWholeNumber<std::uint64_t>(text).value_or(0);
  if (megabytes == 0) megabytes = kDefaultLimitMegabytes;
  constexpr std::uint64_t kMegabyte = 1024 * 1024;
  // A limit too large to count in bytes is no limit at all.
  return megabytes > std::numeric_limits<std::uint64_t>::max() / kMegabyte ? std::numeric_limits<std::uint64_t>::max() : megabytes * kMegabyte;
}

std::string TempFolder() { return platform::PrivateTempFolder("livraud"); }

bool RunUnzip(TBookRun& run, const std::string& quoted_archive_path) {
  const std::string folder = console::ReadSuiteSetting("AUDIRA", "PGMAUDIRA");
  const std::string program = folder.empty() ? "unzip" : folder + "/unzip";
  const std::string command = "\"" + program + "\" -o";
  run.WorkFolder = TempFolder() + InternalName(run);
  std::error_code error;
  fs::create_directories(run.WorkFolder, error);
  speech::PlayClick();
  if (RunProgram(command, run.WorkFolder, quoted_archive_path, SW_SHOWMINIMIZED) <= 32) {
    SpeakMessage("LVERRODC", 1);
    return false;
  }
  WaitWhileForeground();
  WaitForReturn();
  // Exit status 1 is a warning only: every entry was still extracted.
  const int status = LastProgramExitStatus();
  return status == 0 || status == 1;
}

bool ExtractBook(TBookRun& run) {
  if (UpperCase(run.BookExtension) != ".EPUB") {
    SpeakMessage("LVERRORE", 2);
    return false;
  }
  const std::string temp = TempFolder();
  if (temp.empty()) SpeakMessage("LVERRTMP", 1);
  const std::string copy = temp + InternalName(run) + ".zip";
  if (temp.empty() || !platform::LinkOrCopyFile(run.BookPath, copy)) {
    SpeakMessage("LVERRORC", 2);
    return false;
  }
  const TArchiveSummary summary = SummarizeArchive(copy);
  if (!summary.IsZip) return Refuse("LVERRNZP");
  if (summary.Unsafe) return Refuse("LVERRHOS");
  if (summary.ExpandedSize > ExtractionLimitBytes()) return Refuse("LVERRGRD");
  std::error_code error;
  const fs::space_info space = fs::space(temp, error);
  if (!error && summary.ExpandedSize > space.available) return Refuse("LVERRESP");
  if (!RunUnzip(run, "\"" + copy + "\"")) {
    SpeakMessage("LVERRORZ", 2);
    return false;
  }
  fs::remove(copy, error);
  return true;
}

bool ConvertBook(TBookRun& run) {
  SpeakMessage("LVPROCES", 2);
  run.Encoding = TextEncodingSetting();
  if (!ExtractBook(run)) return false;
  bool complete = ReadContainer(run) == TContainerResult::Read;
  if (!complete) SpeakMessage("LVERRCNT", 2);
  if (!ReadPackage(run)) {
    SpeakMessage("LVERROPF", 2);
    return false;
  }
  if (run.ExtractImages) {
    SpeakMessage("LVEXTIMG", 2);
    const std::string image_folder = ImageFolder(run);
    std::error_code error;
    fs::create_directories(image_folder, error);
    CopyImages(run, image_folder);
  }
  FindTocHref(run);
  if (!ReadNcx(run)) FindNavHref(run);
  const TBookTextReport report = WriteBookText(run);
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
  SpeakMessage("LVLOCALS", 1);
  speech::WriteLineSpoken(platform::Utf8ToCp1252(run.OutputFile));
  console::ConsoleWrite("\r\n");
  SpeakMessage("LVFPROCE", 2);
  return complete;
}

}  // namespace book
