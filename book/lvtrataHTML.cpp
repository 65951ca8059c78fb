#include "book/lvtrataHTML.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <random>

#include "book/bookfiles.h"
#include "book/lvvars.h"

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

char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

// Characters the scanner treats one by one; all others are copied in runs.
struct TSpecialChars {
  bool Is[256] = {};
  constexpr TSpecialChars() {
    for (unsigned char c : {'&', '\n', '\r', '<', '>'}) Is[c] = true;
  }
};
constexpr TSpecialChars Special;

bool IsSpecial(char c) { return Special.Is[static_cast<unsigned char>(c)]; }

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

// The state of converting one document.
class TScanner {
 public:
  explicit TScanner(bool isTableOfContents) : IsTableOfContents(isTableOfContents) {}

  std::string Convert(const std::string& text) {
    Output.reserve(text.size());
    const size_t size = text.size();
    size_t i = 0;
    while (i < size) {
      if (!IsSpecial(text[i])) {
        size_t end = i + 1;
        while (end < size && !IsSpecial(text[end])) ++end;
        AppendPlain(text, i, end);
        i = end;
        continue;
      }
      switch (text[i]) {
        case '&':
          i = InTag ? i + 1 : ReadEntity(text, i + 1);
          break;
        case '\n':
          ++i;
          if (InTag) break;
          if (!Hidden()) Output += InPre ? LineEnd : " ";
          while (i < size && text[i] == ' ') ++i;
          break;
        case '\r':
          ++i;
          break;
        case '<':
          InTag = true;
          TagText.clear();
          ++i;
          break;
        case '>':
          InTag = false;
          ActOnTag();
          ++i;
          break;
      }
    }
    return std::move(Output);
  }

 private:
  bool Hidden() const { return InStyle || InConditional; }

  void AppendPlain(const std::string& text, size_t begin, size_t end) {
    if (InTag) {
      for (size_t i = begin; i < end && TagText.size() < MaxTagText; ++i) TagText += AsciiUpper(text[i]);
    } else if (!Hidden()) {
      Output.append(text, begin, end - begin);
    }
  }

  // Reads the entity name that starts at `pos` and appends its replacement; returns where
  // scanning resumes. The first two characters always belong to the name, so a ';' ends it
  // only from the third character on.
  size_t ReadEntity(const std::string& text, size_t pos) {
    std::string name;
    if (pos < text.size()) name += text[pos++];
    if (pos < text.size()) name += AsciiUpper(text[pos++]);
    while (pos < text.size() && text[pos] != ';') {
      if (name.size() < MaxEntityName) name += AsciiUpper(text[pos]);
      ++pos;
    }
    for (const THtmlEntity& entity : HtmlEntities) {
      if (name == entity.Name) {
        Output += entity.Replacement;
        break;
      }
    }
    return pos < text.size() ? pos + 1 : pos;
  }

  void ActOnTag() {
    size_t blank = TagText.find(' ');
    if (blank == std::string::npos) {
      Attributes.clear();
    } else {
      Attributes.assign(TagText, blank + 1);
      TagText.resize(blank);
    }
    const std::string& name = TagText;

    if (name == "HR") {
      Output += "\r\n- - - - -";
    } else if (name == "PRE" || name == "/PRE") {
      InPre = name == "PRE";
    } else if (name == "STYLE" || name == "/STYLE") {
      InStyle = name == "STYLE";
    } else if (name == "!--[IF" || name == "![ENDIF]--") {
      InConditional = name == "!--[IF";
    } else if (name == "LI") {
      Output += "\r\n. ";
    } else if (name == "BR") {
      Output += "\r\n\r\n";
    } else if (name == "TITLE") {
      Output += "#$#";
    } else if (name == "/TITLE") {
      size_t mark = Output.find("#$#");
      Output.resize(mark == std::string::npos ? 0 : mark);
    } else if (name == "I") {
      Output += "\r\n  <II> ";
    } else if (name == "B") {
      Output += "\r\n  <IN> ";
    } else if (name == "/I") {
      Output += "\r\n <FI>  ";
    } else if (name == "/B") {
      Output += "\r\n <FN>  ";
    } else if (name == "A" && FindLocal(Attributes) != -1) {
      AppendTargetMarks(FindLocal(Attributes));
    } else if (name == "P" || name == "A") {
      if (Attributes.find('#') == std::string::npos)
        Output += LineEnd;
      else if (IsTableOfContents)
        RecordTarget();
    } else if (IsLineBreakingTag(name)) {
      Output += LineEnd;
    } else if (name == "IMG" && Attributes.find("SRC") != std::string::npos) {
      AppendImage();
    }
  }

  static bool IsLineBreakingTag(const std::string& name) {
    static const char* const names[] = {"H1", "H2", "H3", "H4", "H6", "/H1", "/H2",
                                        "/H3", "/H4", "H5", "TABLE", "/TABLE", "TR"};
    for (const char* tag : names)
      if (name == tag) return true;
    return false;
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
    std::string path = Utf8ToWindows1252(FolderOf(OutputFile)) + "IMAGEM_" + OutputBase + "/" +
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
  std::string Output;
};

// Splits at CR LF, LF or CR; a line end at the very end starts no further line.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
  }
  return lines;
}

bool ReadWholeFile(const std::string& path, std::string& bytes) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  return !file.bad();
}

// Writes the whole content under a fresh name beside `path`, then renames it over `path`, so an
// interrupted run never leaves a half-written file.
bool ReplaceFile(const std::string& path, const std::string& content) {
  std::random_device random;
  for (int attempt = 0; attempt < 16; ++attempt) {
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, ".%08x.tmp", static_cast<unsigned>(random()));
    const std::string temporary = path + suffix;
    std::FILE* file = std::fopen(temporary.c_str(), "wbx");  // fails when the name exists
    if (!file) continue;
    bool written = std::fwrite(content.data(), 1, content.size(), file) == content.size();
    written = std::fclose(file) == 0 && written;
    if (written && std::rename(temporary.c_str(), path.c_str()) == 0) return true;
    std::remove(temporary.c_str());
    return false;
  }
  return false;
}

}  // namespace

std::string DecodeXhtml(std::string bytes) {
  if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) bytes.erase(0, 3);
  Utf8ToWindows1252InPlace(bytes);

  size_t added = 0;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    else if (bytes[i] == '\r' || bytes[i] == '\n') ++added;
  }
  const bool endsWithLineEnd = !bytes.empty() && (bytes.back() == '\n' || bytes.back() == '\r');
  if (added == 0 && (bytes.empty() || endsWithLineEnd)) return bytes;

  std::string text;
  text.reserve(bytes.size() + added + 2);
  for (size_t i = 0; i < bytes.size(); ++i) {
    char c = bytes[i];
    if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
      text += LineEnd;
    } else {
      text += c;
    }
  }
  if (!endsWithLineEnd) text += LineEnd;
  return text;
}

std::string ConvertXhtml(const std::string& text, bool isTableOfContents) {
  return TScanner(isTableOfContents).Convert(text);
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

void CollapseBlankLines(std::vector<std::string>& lines) {
  auto blank = [](const std::string& line) { return Trim(line).empty(); };
  std::vector<std::string> kept;
  kept.reserve(lines.size());
  for (std::string& line : lines)
    if (kept.empty() || !blank(line) || !blank(kept.back())) kept.push_back(std::move(line));
  lines = std::move(kept);
}

void AppendImageList(std::vector<std::string>& lines) {
  for (const TImagem& image : Images) {
    lines.emplace_back();
    lines.push_back(Trim(image.Label) + ": " + Trim(image.Path));
  }
}

TBookTextReport WriteBookText() {
  TBookTextReport report;
  std::vector<std::string> lines;
  for (const TItemRef& itemRef : ItemRefs) {
    const std::string wanted = UpperCase(itemRef.IdRef);
    for (const TItem& item : Items) {
      if (UpperCase(item.Id) != wanted || IsCoverDocument(item.Href)) continue;
      std::optional<std::string> path = FindManifestFile(item.Href);
      std::string bytes;
      if (!path || !ReadWholeFile(*path, bytes)) {
        report.UnreadDocuments.push_back(item.Href);
        continue;
      }
      std::string text = ConvertXhtml(DecodeXhtml(std::move(bytes)), item.Href == TocHref);
      for (std::string& line : SplitLines(text)) lines.push_back(std::move(line));
    }
  }
  CollapseBlankLines(lines);
  if (ExtractImages) AppendImageList(lines);

  std::string content;
  for (const std::string& line : lines) {
    content += line;
    content += LineEnd;
  }
  report.Written = ReplaceFile(OutputFile, content);
  return report;
}

}  // namespace book
