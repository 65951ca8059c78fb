#pragma once
// The program's fixed messages: each is named by a short upper-case key that selects its text
// and names its recorded prompt (key + ".wav" in the prompt folder).
#include <span>
#include <string>

namespace book {

struct TMessage {
  const char* Key;
  const char* Text;  // Windows-1252; trailing blanks belong to the text
};

// Every message of the catalogue, in catalogue order (the voice-data builder records one
// prompt per key from it).
std::span<const TMessage> MessageCatalogue();

// The text of a key; a key not in the catalogue gives "--> Mensagem inválida: " + key.
std::string MessageText(const std::string& key);

// Writes the text (unless line_ends is negative) and line_ends line ends, plays the key's
// recorded prompt or else speaks the text, and waits until it has sounded or a key is pressed
// (the key stays queued).
void SpeakMessage(const std::string& key, int line_ends);

// Clears the screen rows from row (1-based) down to the third row from the bottom and leaves
// the cursor at column 1 of row.
void ClearFromRow(int row);

}  // namespace book
