#include "book/xhtml_scanner.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "book/html_entities.h"
#include "book/lvvars.h"
#include "book/path_parts.h"
#include "platform/cp1252.h"

namespace book {

namespace {

constexpr size_t MaxTagText = 255;
constexpr size_t MaxEntityName = 255;
constexpr std::string_view LineEnd = "\r\n";
constexpr std::string_view TitleMark = "#$#";

char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

// Whether `name` is the tag `tag`; the tag's length is known here, so the comparison is inline.
template <size_t N>
bool Is(std::string_view name, const char (&tag)[N]) {
  return name.size() == N - 1 && std::memcmp(name.data(), tag, N - 1) == 0;
}

// Characters the scanner treats one by one; all others are copied in runs.
struct TSpecialChars {
  bool Is[256] = {};
  constexpr TSpecialChars() {
    for (unsigned char c : {'&', '\n', '\r', '<', '>'}) Is[c] = true;
  }
};
constexpr TSpecialChars Special;

bool IsSpecial(char c) { return Special.Is[static_cast<unsigned char>(c)]; }

// Position of the first special character of `text` at or after `from`, or its size. Sixteen
// bytes are compared at a time, since plain runs of text are long.
size_t NextSpecial(std::string_view text, size_t from) {
  const size_t size = text.size();
  if constexpr (std::endian::native == std::endian::little) {
    using Bytes = unsigned char __attribute__((vector_size(16)));
    for (; from + sizeof(Bytes) <= size; from += sizeof(Bytes)) {
      Bytes bytes;
      std::memcpy(&bytes, text.data() + from, sizeof bytes);
      const auto found =
          (bytes == '&') | (bytes == '<') | (bytes == '>') | (bytes == '\r') | (bytes == '\n');
      std::uint64_t halves[2];
      std::memcpy(halves, &found, sizeof halves);
      if (halves[0]) return from + static_cast<size_t>(std::countr_zero(halves[0])) / 8;
      if (halves[1]) return from + 8 + static_cast<size_t>(std::countr_zero(halves[1])) / 8;
    }
  }
  while (from < size && !IsSpecial(text[from])) ++from;
  return from;
}

// The value after the first `key` (for example SRC=") up to the next double quote; empty when
// the key is missing or no double quote follows.
std::string QuotedValueAfter(const std::string& attributes, std::string_view key) {
  size_t start = attributes.find(key);
  if (start == std::string::npos) return {};
  start += key.size();
  size_t end = attributes.find('"', start);
  if (end == std::string::npos) return {};
  return attributes.substr(start, end - start);
}

bool IsLineBreakingTag(std::string_view name) {
  return Is(name, "H1") || Is(name, "H2") || Is(name, "H3") || Is(name, "H4") ||
         Is(name, "H6") || Is(name, "/H1") || Is(name, "/H2") || Is(name, "/H3") ||
         Is(name, "/H4") || Is(name, "H5") || Is(name, "TABLE") || Is(name, "/TABLE") ||
         Is(name, "TR");
}

}  // namespace

TXhtmlScanner::TXhtmlScanner(TBookRun& run, bool isTableOfContents, std::string& output)
    : Run(run), IsTableOfContents(isTableOfContents), Output(output) {
  Output.clear();
}

void TXhtmlScanner::Feed(std::string_view text) {
  const size_t size = text.size();
  size_t i = 0;
  while (i < size) {
    if (InEntity) {
      i = ContinueEntity(text, i);
      continue;
    }
    const char c = text[i];
    if (c == '\n' && LastWasCr) {  // the CR already acted for the pair
      LastWasCr = false;
      ++i;
      continue;
    }
    LastWasCr = false;
    if (SkipBlanks) {
      if (c == ' ') {
        ++i;
        continue;
      }
      SkipBlanks = false;
    }
    if (!IsSpecial(c)) {
      const size_t end = NextSpecial(text, i + 1);
      AppendPlain(text.substr(i, end - i));
      i = end;
      continue;
    }
    ++i;
    switch (c) {
      case '&':
        if (!InTag) StartEntity();
        break;
      case '\r':
        LastWasCr = true;
        ActOnLineEnd();
        break;
      case '\n':
        ActOnLineEnd();
        break;
      case '<':
        InTag = true;
        TagText.clear();
        break;
      case '>':
        InTag = false;
        ActOnTag();
        break;
    }
  }
}

void TXhtmlScanner::Finish() {
  if (InEntity) EndEntity();
}

void TXhtmlScanner::AppendPlain(std::string_view text) {
  if (InTag) {
    const size_t kept = TagText.size();
    TagText.append(text.substr(0, MaxTagText - std::min(kept, MaxTagText)));
    char* const tag = TagText.data();
    for (size_t i = kept, size = TagText.size(); i < size; ++i) tag[i] = AsciiUpper(tag[i]);
  } else if (!Hidden()) {
    Output.append(text);
  }
}

// A line end (CR LF, LF or CR) outside a tag becomes a blank, or a line end inside PRE, and the
// blanks that follow it are skipped; inside a tag it vanishes.
void TXhtmlScanner::ActOnLineEnd() {
  if (InTag) return;
  if (!Hidden()) Output += InPre ? LineEnd : " ";
  SkipBlanks = true;
}

// An entity name runs from the character after the '&' to the next ';'. The first two
// characters always belong to it, so a ';' ends it only from the third character on; the first
// keeps its case, the others are upper-cased. Every line end counts as CR LF.
void TXhtmlScanner::StartEntity() {
  InEntity = true;
  EntityName.clear();
  EntityLength = 0;
}

size_t TXhtmlScanner::ContinueEntity(std::string_view text, size_t i) {
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\n' && LastWasCr) {
      LastWasCr = false;
      continue;
    }
    LastWasCr = false;
    if (c == ';' && EntityLength >= 2) {
      EndEntity();
      return i + 1;
    }
    if (c == '\r' || c == '\n') {
      AddToEntityName('\r');
      AddToEntityName('\n');
      LastWasCr = c == '\r';
    } else {
      AddToEntityName(c);
    }
  }
  return i;
}

void TXhtmlScanner::AddToEntityName(char c) {
  if (EntityName.size() < MaxEntityName) EntityName += EntityLength == 0 ? c : AsciiUpper(c);
  ++EntityLength;
}

void TXhtmlScanner::EndEntity() {
  InEntity = false;
  if (const THtmlEntity* entity = FindEntity(EntityName)) Output += entity->Replacement;
}

void TXhtmlScanner::ActOnTag() {
  size_t blank = TagText.find(' ');
  if (blank == std::string::npos) {
    Attributes.clear();
  } else {
    Attributes.assign(TagText, blank + 1);
    TagText.resize(blank);
  }
  const std::string_view name = TagText;

  if (Is(name, "HR")) {
    Output += "\r\n- - - - -";
  } else if (Is(name, "PRE") || Is(name, "/PRE")) {
    InPre = Is(name, "PRE");
  } else if (Is(name, "STYLE") || Is(name, "/STYLE")) {
    InStyle = Is(name, "STYLE");
  } else if (Is(name, "!--[IF") || Is(name, "![ENDIF]--")) {
    InConditional = Is(name, "!--[IF");
  } else if (Is(name, "LI")) {
    Output += "\r\n. ";
  } else if (Is(name, "BR")) {
    Output += "\r\n\r\n";
  } else if (Is(name, "TITLE")) {
    Output += TitleMark;
  } else if (Is(name, "/TITLE")) {
    CutAtTitleMark();
  } else if (Is(name, "I")) {
    Output += "\r\n  <II> ";
  } else if (Is(name, "B")) {
    Output += "\r\n  <IN> ";
  } else if (Is(name, "/I")) {
    Output += "\r\n <FI>  ";
  } else if (Is(name, "/B")) {
    Output += "\r\n <FN>  ";
  } else if (Is(name, "A") && FindLocal(Run.Locals, Attributes) != -1) {
    AppendTargetMarks(FindLocal(Run.Locals, Attributes));
  } else if (Is(name, "P") || Is(name, "A")) {
    if (Attributes.find('#') == std::string::npos)
      Output += LineEnd;
    else if (IsTableOfContents)
      RecordTarget();
  } else if (IsLineBreakingTag(name)) {
    Output += LineEnd;
  } else if (Is(name, "IMG") && Attributes.find("SRC") != std::string::npos) {
    AppendImage();
  }
}

// Cuts the output before its first "#$#" (all of it when there is none). The output before
// TitleMarkFreeUpTo is known to hold no mark, so each search starts there.
void TXhtmlScanner::CutAtTitleMark() {
  size_t mark = Output.find(TitleMark, TitleMarkFreeUpTo);
  Output.resize(mark == std::string::npos ? 0 : mark);
  TitleMarkFreeUpTo = Output.size() < TitleMark.size() ? 0 : Output.size() - (TitleMark.size() - 1);
}

void TXhtmlScanner::RecordTarget() {
  std::string link = Attributes;
  if (!link.empty() && link.back() == '"') link.pop_back();
  std::string id = Trim(AsciiUpperCase(link.substr(link.find('#') + 1)));
  Run.Locals.push_back({std::to_string(Run.LocalCount), std::move(id)});
  ++Run.LocalCount;
}

void TXhtmlScanner::AppendTargetMarks(int index) {
  size_t start = Attributes.find(Run.Locals[index].Id);
  size_t end = Attributes.find('"', start);
  std::string id = end == std::string::npos
                       ? std::string()
                       : Trim(AsciiUpperCase(Attributes.substr(start, end - start)));
  for (const TLocal& local : Run.Locals) {
    if (local.Id == id) {
      Output += LineEnd;
      Output += "~ Local " + local.Number;
      Output += LineEnd;
    }
  }
}

void TXhtmlScanner::AppendImage() {
  if (!Run.ExtractImages) {
    Output += "\r\n ~ Imagem " + QuotedValueAfter(Attributes, "ALT=\"");
    return;
  }
  std::string source = ToForwardSlashes(QuotedValueAfter(Attributes, "SRC=\""));
  if (source.find("..") != std::string::npos) source.erase(0, 2);
  if (!source.empty() && source.front() == '/') source.erase(0, 1);
  std::string path = platform::Utf8ToCp1252(ImageFolder(Run)) + "/" + FileNamePart(source);
  TImagem image{"~ Imagem " + std::to_string(Run.ImageCount) + " ", std::move(path)};
  Output += LineEnd;
  Output += image.Label;
  Output += LineEnd;
  Run.Images.push_back(std::move(image));
  ++Run.ImageCount;
}

std::string ConvertXhtml(TBookRun& run, std::string_view text, bool isTableOfContents) {
  std::string output;
  output.reserve(text.size());
  TXhtmlScanner scanner(run, isTableOfContents, output);
  scanner.Feed(text);
  scanner.Finish();
  return output;
}

int FindLocal(const std::vector<TLocal>& locals, const std::string& attributes) {
  for (int i = static_cast<int>(locals.size()) - 1; i >= 0; --i)
    if (!locals[i].Id.empty() && attributes.find(locals[i].Id) != std::string::npos) return i;
  return -1;
}

}  // namespace book
