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
#include "platform/unicode_fold.h"
#include "speech/speak.h"
#include "speech/speak_sounds.h"

namespace book {

namespace fs = std::filesystem;

namespace {

constexpr std::uint64_t kDefaultLimitMegabytes = 1024;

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
  constexpr std::uint64_t kLargest = std::numeric_limits<std::uint64_t>::max();
  return megabytes > kLargest / kMegabyte ? kLargest : megabytes * kMegabyte;
}

std::string TempFolder() { return platform::PrivateTempFolder("livraud"); }

namespace {

// Makes work_folder the run's WorkFolder and starts the unzip program on the archive there; false
// when it could not be started.
bool StartUnzip(TBookRun& run, const std::string& work_folder, const std::string& archive_path) {
  const std::string folder = console::ReadSuiteSetting("AUDIRA", "PGMAUDIRA");
  const std::string program = folder.empty() ? "unzip" : folder + "/unzip";
  const std::string command = "\"" + program + "\" -o";
  run.WorkFolder = work_folder;
  std::error_code error;
  fs::create_directories(run.WorkFolder, error);
  return RunProgram(command, run.WorkFolder, "\"" + archive_path + "\"", SW_SHOWMINIMIZED) > 32;
}

// The message of the reason the archive is refused, or nullptr when it may be extracted.
const char* RefusalOf(const TArchiveSummary& summary, const std::string& temp) {
  if (!summary.IsZip) return "LVERRNZP";
  if (summary.Unsafe) return "LVERRHOS";
  if (summary.ExpandedSize > ExtractionLimitBytes()) return "LVERRGRD";
  std::error_code error;
  const fs::space_info space = fs::space(temp, error);
  if (!error && summary.ExpandedSize > space.available) return "LVERRESP";
  return nullptr;
}

}  // namespace

TExtraction StartExtraction(TBookRun& run) {
  TExtraction extraction;
  const auto failed = [&extraction](std::initializer_list<TExtraction::TMessage> messages) {
    extraction.Failure = messages;
    return extraction;
  };
  if (UpperCase(run.BookExtension) != ".EPUB") return failed({{"LVERRORE", 2}});
  const std::string temp = TempFolder();
  if (temp.empty()) return failed({{"LVERRTMP", 1}, {"LVERRORC", 2}});
  const std::string work_folder = temp + InternalName(run);
  extraction.Copy = work_folder + ".zip";
  if (!platform::LinkOrCopyFile(run.BookPath, extraction.Copy)) return failed({{"LVERRORC", 2}});
  if (const char* refusal = RefusalOf(SummarizeArchive(extraction.Copy), temp))
    return failed({{refusal, 1}, {"LVERRORZ", 2}});
  extraction.ReachedUnzip = true;
  if (!StartUnzip(run, work_folder, extraction.Copy)) return failed({{"LVERRODC", 1}, {"LVERRORZ", 2}});
  return extraction;
}

bool FinishExtraction(const TExtraction& extraction) {
  if (extraction.ReachedUnzip) speech::PlayClick();
  for (const auto& [key, line_ends] : extraction.Failure) SpeakMessage(key, line_ends);
  if (!extraction.Failure.empty()) return false;
  WaitWhileForeground();
  WaitForReturn();
  // Exit status 1 is a warning only: every entry was still extracted.
  const int status = LastProgramExitStatus();
  if (status != 0 && status != 1) {
    SpeakMessage("LVERRORZ", 2);
    return false;
  }
  std::error_code error;
  fs::remove(extraction.Copy, error);
  return true;
}

bool ConvertBook(TBookRun& run, const TExtraction& extraction) {
  SpeakMessage("LVPROCES", 2);
  run.Encoding = TextEncodingSetting();
  if (!FinishExtraction(extraction)) return false;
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
  if (platform::FoldingLackedIcu()) {
    SpeakMessage("LVFALTAI", 0);
    speech::WriteLineSpoken(platform::IcuPackage());
    console::ConsoleWrite("\r\n");
  }
  SpeakMessage("LVLOCALS", 1);
  speech::WriteLineSpoken(platform::Utf8ToCp1252(run.OutputFile));
  console::ConsoleWrite("\r\n");
  SpeakMessage("LVFPROCE", 2);
  return complete;
}

}  // namespace book
