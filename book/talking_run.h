#pragma once
// The talking book of a converted run: the same book read into sections and phrases, spoken by
// the chosen voice and written in the forms asked beside the text file, named after it:
// "LIVRO.txt" gives the DAISY folder "LIVRO_falado", "LIVRO_falado.epub" and "LIVRO_falado.m4b". Progress is written (in a called run only when
// the standard output is a terminal) and spoken at the start, every tenth and the end; a key
// speaks it, Esc cancels.
#include <string>

namespace book {

struct TBookRun;

// The talking book's folder for the run's OutputFile.
std::string TalkingBookFolder(const TBookRun& run);

// Makes the talking book of a run whose text was written; false when it could not be made or the
// user cancelled it (nothing of it is then left).
bool WriteTalkingBook(const TBookRun& run, bool called);

}  // namespace book
