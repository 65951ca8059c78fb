/*
 * Conducts a run from opening the console to closing it with an exit status. ProgramEntry fills
 * one TBookRun that the later steps read and change: without parameters RunInteractive asks for
 * the book and the options, otherwise the parameters supply the book and just a missing output
 * name is asked for. Both ways lead to ConvertBook and, when wanted, WriteTalkingBook.
 * FinishProgram does not return, so a refused name ends the run from inside AskOutputName.
 */
#include "book/livraud.h"

#include <array>
#include <filesystem>
#include <optional>
#include <system_error>

#include "book/lvConverte.h"
#include "book/lvmsg.h"
#include "book/lvvars.h"
#include "book/talking_run.h"
#include "book/path_parts.h"
#include "console/console.h"
#include "console/keyboard.h"
#include "console/settings.h"
#include "platform/cp1252.h"
#include "platform/paths.h"
#include "platform/strings.h"
#include "speech/chooser.h"
#include "speech/editor.h"
#include "speech/speak.h"
#include "speech/speak_control.h"
#include "speech/startup.h"
#include "speech/state.h"

namespace book {

namespace {

constexpr const char* kVersion = "1.2";
constexpr int kDialogueRow = 10;
constexpr const char* kBookMask = "*.epub";
constexpr const char* kNamelessBook = "Sem Nome";
constexpr const char* kTalkingBookQuestion = "Gerar tamb\xE9m o livro falado? ";

// The letters of the program's name, seven cells of seven by seven.
constexpr std::array<std::array<const char*, 7>, 7> kBannerLetters{{
    {"*      ", "*      ", "*      ", "*      ", "*      ", "*      ", "*******"},  // L
    {"*******", "   *   ", "   *   ", "   *   ", "   *   ", "   *   ", "*******"},  // I
    {"*     *", "*     *", "*     *", " *   * ", " *   * ", "  * *  ", "   *   "},  // V
    {"****** ", "*     *", "*     *", "****** ", "*   *  ", "*    * ", "*     *"},  // R
    {"  ***  ", " *   * ", "*     *", "*     *", "*******", "*     *", "*     *"},  // A
    {"*     *", "*     *", "*     *", "*     *", "*     *", "*     *", " ***** "},  // U
    {"*****  ", "*    * ", "*     *", "*     *", "*     *", "*    * ", "*****  "},  // D
}};

void EmptyLine() { console::ConsoleWrite("\r\n"); }

// What is shown and spoken of a path.
std::string Shown(const std::string& path) { return platform::Utf8ToCp1252(path); }

// Whether a folder (empty for none) is the current folder.
bool IsCurrentFolder(const std::string& folder) {
  if (folder.empty()) return true;
  std::error_code error;
  // Compares the folders themselves and not their spelling, so a link to the current folder counts
  // as current. On an error the result is false, and the caller then speaks the folder's name.
  return std::filesystem::equivalent(folder, std::filesystem::current_path(error), error);
}

}  // namespace

std::string ExtensionOf(const std::string& path) {
  const std::string name(platform::FileNamePart(path));
  // Searched in the file name alone, so the dot of a folder such as "v1.2/book" is not taken for
  // an extension. Only the last dot counts: "a.b.epub" gives ".epub".
  const auto dot = name.rfind('.');
  return dot == std::string::npos ? std::string() : name.substr(dot);
}

std::string BaseNameOf(const std::string& path) {
  const std::string name(platform::FileNamePart(path));
  // The extension is cut off before the conversion to Windows-1252, because its length is counted
  // in the path's own bytes and converting can shorten the name.
  return UpperCase(Shown(name.substr(0, name.size() - ExtensionOf(path).size())));
}

void SetBookNames(TBookRun& run, const std::string& book_path) {
  run.BookFolder = UpperCase(Shown(FolderOf(book_path)));
  run.BookExtension = UpperCase(Shown(ExtensionOf(book_path)));
  run.BookName = BaseNameOf(book_path);
}

void ShowBanner() {
  console::ClearScreen();
  console::SetBackground(1);
  // The console takes whole lines, so each pass joins the same row of all seven letters. A line is
  // 65 columns wide: 7 letters of 7, 6 gaps of 2 and a margin of 2 on either side.
  for (int row = 0; row < 7; ++row) {
    std::string line = "  ";
    for (std::size_t letter = 0; letter < kBannerLetters.size(); ++letter) {
      if (letter > 0) line += "  ";
      line += kBannerLetters[letter][row];
    }
    line += "  ";
    console::ConsoleWrite(line + "\r\n");
  }
  console::SetBackground(0);
}

void StartProgram(const TBookRun& run) {
  std::string folder = console::ReadSuiteSetting("LIVRAUD", "DIRLIVRAUD");
  // An empty setting falls back to the suite's own sound folder.
  if (folder.empty()) folder = platform::SuiteDataFolder() + "/som/livraud";
  speech::SpeechStart(0, folder);
  ShowBanner();
  if (run.ParameterCount == 0) {
    SpeakMessage("LIVRAUD", 0);
    speech::WriteLineSpoken(kVersion);
    EmptyLine();
  }
  if (!speech::MissingEngine.empty()) {
    SpeakMessage("LVFALTAV", 0);
    speech::WriteLineSpoken(speech::MissingEngine);
    EmptyLine();
  }
}

void FinishProgram(const TBookRun& run) {
  if (run.ParameterCount < 2) {
    SpeakMessage("LVFIM", 1);
    console::KeepOnScreenAfterEnd(MessageText("LVFIM"));
  }
  // Closing the console is the last act of a function that never returns, so speech has to be
  // stopped before it.
  speech::SpeechStop();
  console::CloseConsole(run.ExitStatus);
}

void AskOutputName(TBookRun& run, const std::string& book_path) {
  SpeakMessage("LVNLVTXT", 1);
  std::string typed;
  speech::ReadLineSpoken(typed);
  if (typed.empty()) {
    run.OutputBase = run.BookName;
    const std::string folder = FolderOf(book_path);
    if (IsCurrentFolder(folder)) {
      SpeakMessage("LVSAIDAD", 1);
    } else {
      SpeakMessage("LVSAIDAP", 0);
      speech::WriteLineSpoken(Shown(folder));
    }
    // Only the extension is exchanged, so the text lands beside the book: "/livros/a.b.epub"
    // becomes "/livros/a.b.txt".
    run.OutputFile = book_path.substr(0, book_path.size() - ExtensionOf(book_path).size()) + ".txt";
  } else {
    // The line is typed in Windows-1252, while the run keeps its paths in UTF-8.
    run.OutputFile = platform::Cp1252ToUtf8(typed);
  }
  // Case is ignored, so "DOM.TXT" passes. A name without an extension is refused like one with
  // another extension; none is added for the user.
  if (AsciiUpperCase(ExtensionOf(run.OutputFile)) != ".TXT") {
    EmptyLine();
    SpeakMessage("LVERRORN", 1);
    run.ExitStatus = ExitNameRefused;
    FinishProgram(run);
  }
  // A bare "x.txt" goes to the book's folder, while "./x.txt" has a slash and stays relative to
  // the current folder. The two parts are joined as they are, so FolderOf has to supply the
  // separator.
  if (run.OutputFile.find('/') == std::string::npos)
    run.OutputFile = FolderOf(book_path) + run.OutputFile;
  // Taken from the final path, because a typed name may differ from the book's.
  run.OutputBase = BaseNameOf(run.OutputFile);
  EmptyLine();
}

namespace {

// S or N (Enter is N) answers a question, spoken back; Esc leaves it unanswered.
std::optional<bool> AnswerYesOrNo() {
  // Keys other than S, N, Enter and Esc are passed over without a word, and the loop waits for the
  // next one.
  for (;;) {
    unsigned char key = console::GetKey();
    if (console::ReadExtendedCode(key)) continue;  // an extended key is no answer either
    key = static_cast<unsigned char>(platform::AsciiUpper(static_cast<char>(key)));
    if (key == console::keys::Enter || key == 'N') {
      SpeakMessage("LVNAO", 0);
      return false;
    }
    if (key == 'S') {
      SpeakMessage("LVSIM", 0);
      return true;
    }
    // No value is distinct from false: after N the dialogue goes on, after Esc RunInteractive
    // returns and nothing is converted.
    if (key == console::keys::Esc) {
      EmptyLine();
      EmptyLine();
      return std::nullopt;
    }
  }
}

}  // namespace

// Giving up, by choosing no file or by Esc at a question, returns with ExitStatus untouched, so
// the program still ends with ExitConverted.
void RunInteractive(TBookRun& run) {
  ClearFromRow(kDialogueRow);
  SpeakMessage("LVQNEPUB", 1);
  std::string answer;
  // The chooser gets the rows left below the cursor: with 25 rows and the cursor at 12, it gets
  // 13.
  speech::ChooseFile(console::ScreenRows - console::CursorRow(), kBookMask, answer);
  EmptyLine();
  EmptyLine();
  if (answer.empty()) {
    EmptyLine();
    SpeakMessage("LVNENCON", 1);
    return;
  }
  // A bare file name is given the current folder, so that the later steps have a folder to
  // compare, speak and write to.
  if (answer.find('/') == std::string::npos) {
    std::error_code error;
    answer = std::filesystem::current_path(error).string() + "/" + answer;
  }
  SetBookNames(run, answer);
  // A file called just ".epub" is all extension, which leaves no name to speak.
  if (run.BookName.empty()) run.BookName = kNamelessBook;
  SpeakMessage("LVNLIVRO", 0);
  speech::WriteLineSpoken(run.BookName);
  EmptyLine();

  // A key left over from choosing the file would otherwise answer the question about images.
  speech::FlushKeyboard();
  SpeakMessage("LVIMAGTB", 0);
  std::optional<bool> images = AnswerYesOrNo();
  if (!images) return;
  run.ExtractImages = *images;
  EmptyLine();
  EmptyLine();
  speech::WriteSpoken(kTalkingBookQuestion);
  std::optional<bool> talking = AnswerYesOrNo();
  if (!talking) return;
  run.TalkingBook = *talking;
  EmptyLine();
  EmptyLine();
  AskOutputName(run, answer);
  // StartExtraction opens BookPath, so it has to be set before the next line.
  run.BookPath = answer;
  // ConvertBook also returns false when a single document could not be read, so the talking book
  // is made only from a complete text.
  if (!ConvertBook(run, StartExtraction(run))) run.ExitStatus = ExitConversionFailed;
  else if (run.TalkingBook && !WriteTalkingBook(run, false)) run.ExitStatus = ExitConversionFailed;
}

void ProgramEntry(const std::vector<std::string>& parameters, bool talking_book, const std::string& talking_forms) {
  // The console opens as the run starts; from here on keys are read.
  console::InitConsole();
  TBookRun run;
  run.ParameterCount = parameters.size();
  run.ExitStatus = ExitConverted;
  run.TalkingBook = talking_book;
  run.TalkingForms = talking_forms;
  // Holds an extraction made before speech is running; its failures wait inside it until
  // ConvertBook speaks them. It stays empty when the output name must still be asked for, and the
  // extraction then starts after that dialogue.
  std::optional<TExtraction> early;
  if (!parameters.empty()) {
    run.BookPath = parameters[0];
    run.OutputFile = parameters.size() > 1 ? parameters[1] : "";
    // Has to come before StartExtraction, which judges the book by BookExtension.
    SetBookNames(run, run.BookPath);
    // With nothing left to ask, the archive is opened and checked before the speech starts.
    if (!run.OutputFile.empty()) early = StartExtraction(run);
  }
  StartProgram(run);
  if (parameters.empty()) {
    RunInteractive(run);
  } else {
    ClearFromRow(kDialogueRow);
    if (run.OutputFile.empty())
      AskOutputName(run, run.BookPath);
    else
      run.OutputBase = BaseNameOf(run.OutputFile);
    // A run with parameters is not asked about images, so it copies none.
    run.ExtractImages = false;
    SpeakMessage("LVNLIVRO", 0);
    speech::WriteLineSpoken(run.BookName);
    EmptyLine();
    const TExtraction extraction = early ? *early : StartExtraction(run);
    if (!ConvertBook(run, extraction)) run.ExitStatus = ExitConversionFailed;
    else if (run.TalkingBook && !WriteTalkingBook(run, true)) run.ExitStatus = ExitConversionFailed;
  }
  speech::FlushKeyboard();
  FinishProgram(run);
}

}  // namespace book
