// The structural check of a DAISY 2.02 book.
#include "talking/daisy_check.h"

#include <cmath>
#include <map>
#include <optional>

#include "platform/folder_replacement.h"
#include "platform/paths.h"
#include "platform/read_file.h"
#include "platform/strings.h"
#include "talking/xml_elements.h"

namespace talking {
namespace {

using TElement = TXmlElement;

// What the check keeps of one file: its elements and ids, and its metas by name.
struct TFile : TXmlElements {
  // Content of the metas by name; a later meta of the same name replaces an earlier one. Looking
  // up a missing name with [] adds an empty entry, which is why the checks take the file by
  // non-const reference and see absent and empty alike.
  std::map<std::string, std::string> Metas;
};

// A file that cannot be read is handed back with its Problem set and no elements, so a missing
// file ends up as a line of the report instead of stopping the check.
TFile ReadXml(const std::string& path) {
  TFile file;
  std::string bytes;
  if (!platform::ReadWholeFile(path, bytes)) {
    file.Problem = "cannot be read";
    return file;
  }
  // Fills only the base part; the metas are gathered from its elements afterwards. Each attribute
  // the checks look up is named in this list, so a check that needs another one has to add it
  // here.
  static_cast<TXmlElements&>(file) =
      ReadXmlElements(bytes, path, {"id", "class", "href", "src", "name", "content", "clip-begin", "clip-end", "dur",
                                    "system-required"});
  for (const TElement& element : file.Elements)
    if (element.Name == "meta" && element.Attributes.count("name"))
      file.Metas[element.Attributes.at("name")] =
          element.Attributes.count("content") ? element.Attributes.at("content") : "";
  return file;
}

// Seconds of "npt=12.345s", "12.345s" or "h:mm:ss"; nothing when it is neither.
std::optional<double> SecondsOf(std::string text) {
  if (text.rfind("npt=", 0) == 0) text.erase(0, 4);
  // Dropped before the split, so that the last piece is a bare number.
  if (!text.empty() && text.back() == 's') text.pop_back();
  double seconds = 0;
  std::size_t at = 0;
  // The <= allows one more pass after a final colon; its empty piece makes "1:" refused instead of
  // read as 1.
  for (std::size_t part = 0; at <= text.size(); ++part) {
    std::size_t colon = text.find(':', at);
    std::string piece = text.substr(at, colon == std::string::npos ? std::string::npos : colon - at);
    char* end = nullptr;
    double value = std::strtod(piece.c_str(), &end);
    // strtod gives 0 for an empty piece, so that case is tested by itself. Characters left over
    // after the number refuse the text as well.
    if (piece.empty() || *end != '\0') return std::nullopt;
    // Base 60 from the left: "0:01:30" goes 0, then 0 * 60 + 1 = 1, then 1 * 60 + 30 = 90. A text
    // without colons has one piece and keeps its value.
    seconds = seconds * 60 + value;
    if (colon == std::string::npos) break;
    at = colon + 1;
  }
  return seconds;
}

// Gives 1 to 6 for h1 to h6 and 0 for other names, which the caller takes as "no heading"; "hr"
// fails on its second character and "head" on its length.
int HeadingLevel(const std::string& name) {
  return name.size() == 2 && name[0] == 'h' && name[1] >= '1' && name[1] <= '6' ? name[1] - '0' : 0;
}

// One check of one folder. Problems pile up in problems_ and the check goes on after them, so a
// single run reports as much as it can; only an unreadable ncc.html ends it at once.
class TChecker {
 public:
  TChecker(std::string folder, const TAudioSeconds& audio_seconds)
      : folder_(std::move(folder)), audio_seconds_(audio_seconds) {}

  std::vector<std::string> Run() {
    TFile ncc = ReadXml(folder_ + "/ncc.html");
    if (!ncc.Read) return {"ncc.html " + ncc.Problem};
    CheckMetadata(ncc);
    double total = 0;
    // The SMIL files found in the folder are summed, linked from the NCC or not. One that cannot
    // be read adds 0.
    for (const std::string& name : platform::FilesIn(folder_))
      if (name.size() > 5 && name.substr(name.size() - 5) == ".smil") total += CheckSmil(name);
    CheckNavigation(ncc);
    // A stated time up to one second off the sum passes; an absent or unreadable one is reported
    // like a wrong one.
    std::optional<double> said = SecondsOf(ncc.Metas["ncc:totalTime"]);
    if (!said || std::abs(*said - total) > 1.0)
      Problem("ncc:totalTime " + ncc.Metas["ncc:totalTime"] + " is not the SMIL files' " +
              std::to_string(total) + " s");
    // Counts whatever the folder lists, so a stray file left in it makes the number differ.
    std::size_t files = platform::FilesIn(folder_).size();
    if (ncc.Metas["ncc:files"] != std::to_string(files))
      Problem("ncc:files is " + ncc.Metas["ncc:files"] + " for " + std::to_string(files) + " files");
    return problems_;
  }

 private:
  void Problem(std::string text) { problems_.push_back(std::move(text)); }

  void CheckMetadata(TFile& ncc) {
    for (const char* name : {"dc:title", "dc:creator", "dc:identifier", "dc:language", "dc:publisher",
                             "dc:date", "dc:format", "ncc:charset", "ncc:generator", "ncc:narrator",
                             "ncc:multimediaType", "ncc:totalTime", "ncc:tocItems", "ncc:depth",
                             "ncc:pageNormal", "ncc:files"})
      if (ncc.Metas[name].empty()) Problem(std::string("ncc.html lacks ") + name);
    if (ncc.Metas["dc:format"] != "Daisy 2.02") Problem("dc:format is not Daisy 2.02");
    if (ncc.Metas["ncc:multimediaType"] != "audioFullText") Problem("ncc:multimediaType is not audioFullText");
  }

  // Headings in order and page numbers, each linked to a text element of a SMIL file.
  void CheckNavigation(TFile& ncc) {
    int previous = 0, depth = 0;
    std::size_t headings = 0, pages = 0, normal = 0;
    for (std::size_t i = 0; i < ncc.Elements.size(); ++i) {
      const TElement& element = ncc.Elements[i];
      int level = HeadingLevel(element.Name);
      std::string kind = element.Attributes.count("class") ? element.Attributes.at("class") : "";
      bool page = element.Name == "span" && kind.rfind("page-", 0) == 0;
      if (!level && !page) continue;
      if (level) {
        if (headings == 0 && (level != 1 || kind != "title")) Problem("the first heading is not h1 class=\"title\"");
        // With previous at 0 at the start, only an h1 can open the book without a skip. After an
        // h1, an h2 passes (2 > 2 is false) and an h3 is reported (3 > 2). Going back up, from h3
        // to h1, is no skip.
        if (level > previous + 1) Problem("heading " + element.Text + " skips from h" + std::to_string(previous));
        previous = level;
        depth = std::max(depth, level);
        ++headings;
      } else {
        ++pages;
        if (kind == "page-normal") ++normal;
      }
      // The link has to be the very next entry of Elements; with another element in between it
      // counts as missing. The heading or page was counted above, so a missing link does not upset
      // the totals.
      const TElement* link = i + 1 < ncc.Elements.size() && ncc.Elements[i + 1].Name == "a" ? &ncc.Elements[i + 1] : nullptr;
      if (!link || !link->Attributes.count("href")) {
        Problem(element.Name + " " + element.Text + " has no link");
        continue;
      }
      const std::string& href = link->Attributes.at("href");
      std::size_t hash = href.find('#');
      std::string file = href.substr(0, hash), id = hash == std::string::npos ? "" : href.substr(hash + 1);
      // An unreadable target needs no branch of its own: it has no ids, so the lookup fails and
      // the link is reported.
      TFile& smil = Cached(file);
      auto found = smil.IdNames.find(id);
      if (found == smil.IdNames.end() || found->second != "text")
        Problem("the link " + href + " of " + element.Text + " reaches no SMIL text element");
    }
    if (ncc.Metas["ncc:depth"] != std::to_string(depth)) Problem("ncc:depth is not " + std::to_string(depth));
    if (ncc.Metas["ncc:tocItems"] != std::to_string(headings + pages))
      Problem("ncc:tocItems is not " + std::to_string(headings + pages));
    if (ncc.Metas["ncc:pageNormal"] != std::to_string(normal)) Problem("ncc:pageNormal is not " + std::to_string(normal));
  }

  // Reads a file on its first use and keeps the result, failures included. The reference stays
  // good while others are added, as std::map does not move its elements; CheckSmil relies on this,
  // holding its file while CheckText brings in the text document.
  TFile& Cached(const std::string& name) {
    auto found = files_.find(name);
    if (found == files_.end()) found = files_.emplace(name, ReadXml(folder_ + "/" + name)).first;
    return found->second;
  }

  // The SMIL file's duration; its clips must run from 0 to that duration without gaps.
  double CheckSmil(const std::string& name) {
    TFile& smil = Cached(name);
    if (!smil.Read) {
      Problem(name + " " + smil.Problem);
      return 0;
    }
    // -1 stands for a duration not found yet, so a seq whose dur cannot be read leaves room for a
    // later one. The return turns it into 0 to keep it out of the book's total.
    double duration = -1, end = 0;
    std::string audio_file;
    bool in_par = false, has_text = false, has_audio = false;
    // The elements come as a flat list without end tags, so a par is judged when the next one
    // starts, and the last one after the loop.
    auto close_par = [&] {
      if (in_par && (!has_text || !has_audio)) Problem(name + " has a par without text or audio");
    };
    for (const TElement& element : smil.Elements) {
      const auto& a = element.Attributes;
      if (element.Name == "seq" && a.count("dur") && duration < 0) duration = SecondsOf(a.at("dur")).value_or(-1);
      if (element.Name == "par") {
        close_par();
        in_par = true;
        has_text = has_audio = false;
      } else if (element.Name == "text") {
        has_text = true;
        CheckText(name, a.count("src") ? a.at("src") : "");
      } else if (element.Name == "audio") {
        has_audio = true;
        std::string file = a.count("src") ? a.at("src") : "";
        if (audio_file.empty()) audio_file = file;
        if (file != audio_file) Problem(name + " plays more than one audio file");
        std::optional<double> begin = SecondsOf(a.count("clip-begin") ? a.at("clip-begin") : "");
        std::optional<double> stop = SecondsOf(a.count("clip-end") ? a.at("clip-end") : "");
        // end is where the clip before stopped, 0 at first, so one comparison finds gaps and
        // overlaps. With end at 12.345, a clip beginning at 12.346 passes and one at 12.347 is
        // reported.
        if (!begin || !stop || *stop <= *begin) {
          Problem(name + " has a clip without a length");
        } else if (std::abs(*begin - end) > 0.0015) {
          Problem(name + " has a clip at " + std::to_string(*begin) + " s after one ending at " + std::to_string(end));
        }
        // Taken even from a clip just reported, so that one misplaced clip does not make the next
        // ones look misplaced too.
        if (stop) end = *stop;
      }
    }
    close_par();
    if (audio_file.empty()) {
      Problem(name + " has no audio");
    } else if (!platform::FileExists(folder_ + "/" + audio_file)) {
      Problem(name + " plays " + audio_file + ", which is missing");
    } else if (audio_seconds_) {
      double decoded = audio_seconds_(folder_ + "/" + audio_file);
      if (std::abs(decoded - end) > 0.020)
        Problem(name + " ends at " + std::to_string(end) + " s in audio of " + std::to_string(decoded) + " s");
    }
    if (std::abs(duration - end) > 0.0015) Problem(name + "'s duration is not where its last clip ends");
    return std::max(duration, 0.0);
  }

  // Splits src at the '#': "texto.html#f12" asks for the id f12 in texto.html. A src without a
  // fragment is reported, as it points at no phrase.
  void CheckText(const std::string& smil, const std::string& src) {
    std::size_t hash = src.find('#');
    TFile& text = Cached(src.substr(0, hash));
    if (!text.Read || hash == std::string::npos || !text.IdNames.count(src.substr(hash + 1)))
      Problem(smil + " shows " + src + ", which is not in the text document");
  }

  std::string folder_;
  // Only a reference: the function passed in must outlive the checker. An empty one skips the
  // comparison with the decoded audio.
  const TAudioSeconds& audio_seconds_;
  std::map<std::string, TFile> files_;
  std::vector<std::string> problems_;
};

}  // namespace

std::vector<std::string> CheckDaisyBook(const std::string& folder, const TAudioSeconds& audio_seconds) {
  return TChecker(folder, audio_seconds).Run();
}

}  // namespace talking
