#include "book/lvtrataHTML.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string_view>

#include "book/bookfiles.h"
#include "book/lvvars.h"
#include "platform/cp1252.h"
#include "platform/move_into_place.h"

namespace book {

const THtmlEntity HtmlEntities[HtmlEntityCount] = {
    {"aACUTE", "\xE1"}, {"eACUTE", "\xE9"}, {"iACUTE", "\xED"}, {"oACUTE", "\xF3"},
    {"uACUTE", "\xFA"}, {"AACUTE", "\xC1"}, {"EACUTE", "\xC9"}, {"IACUTE", "\xCD"},
    {"OACUTE", "\xD3"}, {"UACUTE", "\xDA"}, {"aCIRC", "\xE2"},  {"eCIRC", "\xEA"},
    {"oCIRC", "\xF4"},  {"ACIRC", "\xC2"},  {"ECIRC", "\xCA"},  {"OCIRC", "\xD4"},
    {"aTILDE", "\xE3"}, {"oTILDE", "\xF5"}, {"ATILDE", "\xC3"}, {"OTILDE", "\xD5"},
    {"aGRAVE", "\xE0"}, {"AGRAVE", "\xC0"}, {"uTREMA", "\xFC"}, {"UTREMA", "\xDC"},
    {"uUML", "\xFC"},   {"UUML", "\xDC"},   {"cCEDIL", "\xE7"}, {"CCEDIL", "\xC7"},
    {"nTILDE", "\xF1"}, {"NTILDE", "\xD1"}, {"QUOT", "\""},     {"APOS", "'"},
    {"GT", ">"},        {"LT", "<"},        {"AMP", "&"},       {"NBSP", " "},
    {"ORDF", "a"},      {"ORDM", "o"},      {"COPY", "\xA9"},   {"LAQUO", "\""},
    {"RAQUO", "\""},    {"MIDDOT", "*"},    {"LDQUO", "\""},    {"RDQUO", "\""},
    {"MDASH", "-"},     {"NDASH", "-"},     {"RSQUO", "'"},     {"SHY", " "},
    {"HELLIP", "..."},
};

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

// The row of the entity table with this name (names are unique), found by bisection.
const THtmlEntity* FindEntity(std::string_view name) {
  static const auto byName = [] {
    std::array<const THtmlEntity*, HtmlEntityCount> rows;
    for (int i = 0; i < HtmlEntityCount; ++i) rows[i] = &HtmlEntities[i];
    std::sort(rows.begin(), rows.end(), [](auto* a, auto* b) { return a->Name < b->Name; });
    return rows;
  }();
  auto found = std::lower_bound(
      byName.begin(), byName.end(), name,
      [](const THtmlEntity* row, std::string_view key) { return row->Name < key; });
  return found != byName.end() && (*found)->Name == name ? *found : nullptr;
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

// The state of converting one document into `output`, which it empties first. The text may
// arrive in pieces: every rule that looks past the current character (a CR LF pair, the blanks
// after a line end, an entity name up to its ';') keeps its progress here, so the result does not
// depend on where the pieces break.
class TScanner {
 public:
  TScanner(bool isTableOfContents, std::string& output)
      : IsTableOfContents(isTableOfContents), Output(output) {
    Output.clear();
  }

  void Feed(std::string_view text) {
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

  // Completes the output; an entity name still open at the end of the text ends there.
  void Finish() {
    if (InEntity) EndEntity();
  }

 private:
  bool Hidden() const { return InStyle || InConditional; }

  void AppendPlain(std::string_view text) {
    if (InTag) {
      const size_t kept = TagText.size();
      TagText.append(text.substr(0, MaxTagText - std::min(kept, MaxTagText)));
      char* const tag = TagText.data();
      for (size_t i = kept, size = TagText.size(); i < size; ++i) tag[i] = AsciiUpper(tag[i]);
    } else if (!Hidden()) {
      Output.append(text);
    }
  }

  // A line end (CR LF, LF or CR) outside a tag becomes a blank, or a line end inside PRE, and
  // the blanks that follow it are skipped; inside a tag it vanishes.
  void ActOnLineEnd() {
    if (InTag) return;
    if (!Hidden()) Output += InPre ? LineEnd : " ";
    SkipBlanks = true;
  }

  // An entity name runs from the character after the '&' to the next ';'. The first two
  // characters always belong to it, so a ';' ends it only from the third character on; the
  // first keeps its case, the others are upper-cased. Every line end counts as CR LF.
  void StartEntity() {
    InEntity = true;
    EntityName.clear();
    EntityLength = 0;
  }

  size_t ContinueEntity(std::string_view text, size_t i) {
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

  void AddToEntityName(char c) {
    if (EntityName.size() < MaxEntityName) EntityName += EntityLength == 0 ? c : AsciiUpper(c);
    ++EntityLength;
  }

  void EndEntity() {
    InEntity = false;
    if (const THtmlEntity* entity = FindEntity(EntityName)) Output += entity->Replacement;
  }

  void ActOnTag() {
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
    } else if (Is(name, "A") && FindLocal(Attributes) != -1) {
      AppendTargetMarks(FindLocal(Attributes));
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
  void CutAtTitleMark() {
    size_t mark = Output.find(TitleMark, TitleMarkFreeUpTo);
    Output.resize(mark == std::string::npos ? 0 : mark);
    TitleMarkFreeUpTo = Output.size() < TitleMark.size() ? 0 : Output.size() - (TitleMark.size() - 1);
  }

  static bool IsLineBreakingTag(std::string_view name) {
    return Is(name, "H1") || Is(name, "H2") || Is(name, "H3") || Is(name, "H4") ||
           Is(name, "H6") || Is(name, "/H1") || Is(name, "/H2") || Is(name, "/H3") ||
           Is(name, "/H4") || Is(name, "H5") || Is(name, "TABLE") || Is(name, "/TABLE") ||
           Is(name, "TR");
  }

  void RecordTarget() {
    std::string link = Attributes;
    if (!link.empty() && link.back() == '"') link.pop_back();
    std::string id = Trim(AsciiUpperCase(link.substr(link.find('#') + 1)));
    Locals.push_back({std::to_string(LocalCount), std::move(id)});
    ++LocalCount;
  }

  void AppendTargetMarks(int index) {
    size_t start = Attributes.find(Locals[index].Id);
    size_t end = Attributes.find('"', start);
    std::string id = end == std::string::npos
                         ? std::string()
                         : Trim(AsciiUpperCase(Attributes.substr(start, end - start)));
    for (const TLocal& local : Locals) {
      if (local.Id == id) {
        Output += LineEnd;
        Output += "~ Local " + local.Number;
        Output += LineEnd;
      }
    }
  }

  void AppendImage() {
    if (!ExtractImages) {
      Output += "\r\n ~ Imagem " + QuotedValueAfter(Attributes, "ALT=\"");
      return;
    }
    std::string source = QuotedValueAfter(Attributes, "SRC=\"");
    for (char& c : source)
      if (c == '\\') c = '/';
    if (source.find("..") != std::string::npos) source.erase(0, 2);
    if (!source.empty() && source.front() == '/') source.erase(0, 1);
    std::string path = platform::Utf8ToCp1252(FolderOf(OutputFile)) + "IMAGEM_" + OutputBase + "/" +
                       FileNameOf(source);
    TImagem image{"~ Imagem " + std::to_string(ImageCount) + " ", std::move(path)};
    Output += LineEnd;
    Output += image.Label;
    Output += LineEnd;
    Images.push_back(std::move(image));
    ++ImageCount;
  }

  const bool IsTableOfContents;
  bool InTag = false;
  bool InPre = false;
  bool InStyle = false;
  bool InConditional = false;
  std::string TagText;
  std::string Attributes;
  bool SkipBlanks = false;
  bool LastWasCr = false;
  bool InEntity = false;
  size_t EntityLength = 0;  // characters read into the entity name, also those past its limit
  std::string EntityName;
  std::string& Output;
  size_t TitleMarkFreeUpTo = 0;
};

// A file written under a fresh name beside `path` and moved into its place once complete, so an
// interrupted run never leaves a half-written file. Removed again unless committed.
class TReplacement {
 public:
  explicit TReplacement(const std::string& path) : Path(path) {
    std::random_device random;
    for (int attempt = 0; attempt < 16 && !File; ++attempt) {
      char suffix[32];
      std::snprintf(suffix, sizeof suffix, ".%08x.tmp", static_cast<unsigned>(random()));
      const std::string temporary = path + suffix;
      File = std::fopen(temporary.c_str(), "wbx");  // fails when the name exists
      if (File) Temporary = temporary;
    }
    // Short pieces gather in the buffer; longer ones go straight to the file.
    if (File) std::setvbuf(File, nullptr, _IOFBF, size_t{1} << 16);
  }
  TReplacement(const TReplacement&) = delete;
  TReplacement& operator=(const TReplacement&) = delete;
  ~TReplacement() {
    if (File) std::fclose(File);
    if (!Temporary.empty()) std::remove(Temporary.c_str());
  }

  void Write(std::string_view bytes) {
    if (File && std::fwrite(bytes.data(), 1, bytes.size(), File) != bytes.size()) Failed = true;
  }

  bool Commit() {
    if (!File) return false;
    const bool closed = std::fclose(File) == 0;
    File = nullptr;
    if (Failed || !closed || !platform::MoveIntoPlace(Temporary, Path)) return false;
    Temporary.clear();
    return true;
  }

 private:
  const std::string Path;
  std::string Temporary;  // set while the file under the fresh name is ours
  std::FILE* File = nullptr;
  bool Failed = false;
};

struct TReadOnlyFile {
  explicit TReadOnlyFile(const std::string& path) : Fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
  TReadOnlyFile(const TReadOnlyFile&) = delete;
  TReadOnlyFile& operator=(const TReadOnlyFile&) = delete;
  ~TReadOnlyFile() {
    if (Fd >= 0) ::close(Fd);
  }
  const int Fd;
};

// Reads until `size` bytes or the end of the file; the count read, or -1 on an error.
ssize_t ReadFully(int fd, char* buffer, size_t size) {
  size_t done = 0;
  while (done < size) {
    const ssize_t got = ::read(fd, buffer + done, size - done);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return -1;
    if (got == 0) break;
    done += static_cast<size_t>(got);
  }
  return static_cast<ssize_t>(done);
}

bool IsBlank(std::string_view line) {
  for (char c : line)
    if (static_cast<unsigned char>(c) > 32) return false;
  return true;
}

}  // namespace

std::string ConvertXhtml(std::string_view text, bool isTableOfContents) {
  std::string output;
  output.reserve(text.size());
  TScanner scanner(isTableOfContents, output);
  scanner.Feed(text);
  scanner.Finish();
  return output;
}

bool ConvertXhtmlFile(const std::string& path, bool isTableOfContents, std::string& text) {
  constexpr size_t PieceSize = size_t{1} << 16;
  constexpr size_t MaxCarried = 3;  // bytes of a UTF-8 sequence that the next piece completes
  const TReadOnlyFile file(path);
  struct stat info {};
  if (file.Fd < 0 || ::fstat(file.Fd, &info) != 0) return false;

  TScanner scanner(isTableOfContents, text);
  // Room for the text grows in powers of two, so that documents of similar sizes share it.
  if (const size_t size = static_cast<size_t>(info.st_size); text.capacity() < size)
    text.reserve(std::bit_ceil(size));
  char buffer[PieceSize + MaxCarried];  // on the stack: its memory is already in use
  size_t carried = 0;
  bool atStart = true;
  char lastFed = '\n';  // an empty document needs no final line end
  for (;;) {
    const ssize_t got = ReadFully(file.Fd, buffer + carried, PieceSize);
    if (got < 0) return false;
    const size_t size = carried + static_cast<size_t>(got);
    const bool atEnd = static_cast<size_t>(got) < PieceSize;
    size_t start = 0;
    if (atStart && std::string_view(buffer, size).substr(0, 3) == "\xEF\xBB\xBF") start = 3;
    atStart = false;
    const std::string_view raw(buffer + start, size - start);
    const size_t keep = atEnd ? 0 : platform::IncompleteUtf8Tail(raw);
    const size_t decoded = platform::Utf8ToCp1252InPlace(buffer + start, raw.size() - keep);
    if (decoded > 0) {
      scanner.Feed(std::string_view(buffer + start, decoded));
      lastFed = buffer[start + decoded - 1];
    }
    if (atEnd) break;
    std::memmove(buffer, buffer + size - keep, keep);
    carried = keep;
  }
  if (lastFed != '\n' && lastFed != '\r') scanner.Feed(LineEnd);
  scanner.Finish();
  return true;
}

int FindLocal(const std::string& attributes) {
  for (int i = static_cast<int>(Locals.size()) - 1; i >= 0; --i)
    if (!Locals[i].Id.empty() && attributes.find(Locals[i].Id) != std::string::npos) return i;
  return -1;
}

bool IsCoverDocument(const std::string& href) {
  for (const TReference& reference : References)
    if (reference.Type == "cover" && reference.Href == href) return true;
  return false;
}

void TBookLines::AddText(std::string_view text) {
  constexpr size_t None = std::string_view::npos;
  size_t pieceStart = 0, pieceEnd = 0;  // kept text not yet written
  auto writePiece = [&] {
    if (pieceEnd > pieceStart) Write(text.substr(pieceStart, pieceEnd - pieceStart));
  };
  auto keep = [&](size_t from, size_t to) {
    if (from != pieceEnd) {
      writePiece();
      pieceStart = from;
    }
    pieceEnd = to;
  };
  size_t nextCr = text.find('\r'), nextLf = text.find('\n');
  size_t start = 0;
  while (start < text.size()) {
    if (nextCr < start) nextCr = text.find('\r', start);
    if (nextLf < start) nextLf = text.find('\n', start);
    const size_t end = std::min(nextCr, nextLf);
    const size_t lineEnd = end == None ? text.size() : end;
    const bool crLf = end != None && end == nextCr && end + 1 == nextLf;
    const size_t next = end == None ? text.size() : end + (crLf ? 2 : 1);
    const bool blank = IsBlank(text.substr(start, lineEnd - start));
    if (blank && LastWasBlank) {  // dropped
      start = next;
      continue;
    }
    LastWasBlank = blank;
    if (crLf) {
      keep(start, next);
    } else {  // another line end, or none at the very end: CR LF written after the line
      keep(start, lineEnd);
      writePiece();
      Write(LineEnd);
      pieceStart = pieceEnd = next;
    }
    start = next;
  }
  writePiece();
}

void TBookLines::AddImageList() {
  for (const TImagem& image : Images) {
    Write(LineEnd);
    Write(Trim(image.Label) + ": " + Trim(image.Path));
    Write(LineEnd);
    LastWasBlank = false;
  }
}

TBookTextReport WriteBookText() {
  TBookTextReport report;
  TReplacement output(OutputFile);
  TBookLines lines([&output](std::string_view bytes) { output.Write(bytes); });
  std::vector<std::string> itemIds;
  itemIds.reserve(Items.size());
  for (const TItem& item : Items) itemIds.push_back(UpperCase(item.Id));
  std::string text;  // one document's text; its storage serves every document
  for (const TItemRef& itemRef : ItemRefs) {
    const std::string wanted = UpperCase(itemRef.IdRef);
    for (size_t i = 0; i < Items.size(); ++i) {
      const TItem& item = Items[i];
      if (itemIds[i] != wanted || IsCoverDocument(item.Href)) continue;
      std::optional<std::string> path = FindManifestFile(item.Href);
      if (!path || !ConvertXhtmlFile(*path, item.Href == TocHref, text)) {
        report.UnreadDocuments.push_back(item.Href);
        continue;
      }
      lines.AddText(text);
    }
  }
  if (ExtractImages) lines.AddImageList();
  report.Written = output.Commit();
  return report;
}

}  // namespace book
