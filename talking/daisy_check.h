#pragma once
// A structural check of a DAISY 2.02 book in a folder, the one the talking book's tests hold its
// books to: the NCC's required metadata and counts, headings from h1 stepping down one level at
// a time with links that reach SMIL text elements, every SMIL file well-formed with its phrases'
// text found in the text document and its audio clips following each other without gaps or
// overlaps over the whole audio file, ncc:files equal to the files present and ncc:totalTime
// the sum of the SMIL files' durations.
#include <functional>
#include <string>
#include <vector>

namespace talking {

// Seconds of audio a decoder gets from a file of the book (a path); when given, the last clip of
// each file must end within 20 ms of it.
using TAudioSeconds = std::function<double(const std::string& path)>;

// One line per problem found; none for a sound book.
std::vector<std::string> CheckDaisyBook(const std::string& folder, const TAudioSeconds& audio_seconds = {});

}  // namespace talking
