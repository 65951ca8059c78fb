#pragma once
// The program's main body: start-up, the interactive or called run, and the end.
#include <string>
#include <vector>

namespace book {

struct TBookRun;

// Exit status of the program.
inline constexpr int ExitConverted = 0;       // converted, or the user ended the run
inline constexpr int ExitConversionFailed = 1;
inline constexpr int ExitNameRefused = 2;     // the output name was not a .txt file

// Runs the program with its command-line parameters (without the program name), making the
// talking book too when asked, in the forms listed (empty: those of the settings); does not return.
[[noreturn]] void ProgramEntry(const std::vector<std::string>& parameters, bool talking_book = false,
                               const std::string& talking_forms = "");

// Speech, banner and (interactive run only) the version line.
void StartProgram(const TBookRun& run);
void ShowBanner();
// Chooses the book, asks about images and the output name, converts.
void RunInteractive(TBookRun& run);
// Asks for the run's OutputFile (a .txt file; Enter puts it beside the book) and sets its
// OutputBase; ends the program when the name is refused.
void AskOutputName(TBookRun& run, const std::string& book_path);
// End message (unless called with two parameters), speech stopped, console closed with the
// run's exit status.
[[noreturn]] void FinishProgram(const TBookRun& run);

// The run's BookFolder, BookName and BookExtension from a book path (the platform's bytes).
void SetBookNames(TBookRun& run, const std::string& book_path);
// The upper-cased file name of a path without folder and extension (Windows-1252).
std::string BaseNameOf(const std::string& path);
// The extension of a path's file name with its dot, or empty.
std::string ExtensionOf(const std::string& path);

}  // namespace book
