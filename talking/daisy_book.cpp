// Writing a DAISY 2.02 book's ncc.html, SMIL files, text document and playlist.
#include "talking/daisy_book.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>

#include "platform/replacement_file.h"
#include "talking/markup_text.h"

namespace talking {
namespace {

// Writes the files of a DAISY 2.02 book around audio that already has its file names and clip
// times. WriteDaisyBook walks the sections once, writing a SMIL file for each while it gathers the
// navigation entries, totals and playlist, and writes those and the text document after the loop.
// What ties the files together is one running phrase number: the SMIL files, the text document and
// ncc.html must count phrases alike, or their links point at the wrong sentence.
constexpr const char* kXhtmlHead =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
    "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">\n";

std::string Meta(const std::string& name, const std::string& content) {
  return "<meta name=\"" + name + "\" content=\"" + Escaped(content) + "\"/>\n";
}

// h:mm:ss of a duration in milliseconds, rounded to the second.
std::string Clock(std::uint64_t ms) {
  // Half a second is added before the division: 3723600 ms gives 3724 s, written "1:02:04".
  std::uint64_t s = (ms + 500) / 1000;
  char text[32];
  std::snprintf(text, sizeof text, "%" PRIu64 ":%02" PRIu64 ":%02" PRIu64, s / 3600, s / 60 % 60, s % 60);
  return text;
}

// The qualification is needed: inside this namespace the plain name finds this one-argument
// function and hides the other.
std::uint64_t Milliseconds(const TSectionAudio& audio) { return talking::Milliseconds(audio.Samples, audio.Rate); }

// Only digits make a normal page; a label such as "xii", or an empty one, counts as special.
bool IsPageNumber(const std::string& label) {
  return !label.empty() && std::all_of(label.begin(), label.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The names go into system-required, by which a player decides whether to play a par. Null means
// the phrase is always played, and SmilFile then writes no attribute.
const char* SkippableName(TPhraseKind kind) {
  switch (kind) {
    case TPhraseKind::Page: return "pagenumber-on";
    case TPhraseKind::Note: return "footnote-on";
    case TPhraseKind::Sidebar: return "sidebar-on";
    case TPhraseKind::Image: return "prodnote-on";
    default: return nullptr;
  }
}

// Gives no class for a page, since TextBody writes pages in a branch of their own.
const char* ClassOf(TPhraseKind kind) {
  switch (kind) {
    case TPhraseKind::Note: return "footnote";
    case TPhraseKind::Sidebar: return "sidebar";
    case TPhraseKind::Image: return "prodnote";
    default: return nullptr;
  }
}

std::string LanguageAttributes(const std::string& language) {
  if (language.empty()) return "";
  return " xml:lang=\"" + Escaped(language) + "\" lang=\"" + Escaped(language) + "\"";
}

bool WriteFile(const std::string& path, const std::string& text) {
  platform::TReplacementFile file(path);
  file.Write(text);
  return file.Commit();
}

// The phrases are numbered through the whole book from 1: text document element "f<n>", SMIL
// par "p<n>", text "t<n>" and audio "a<n>".
std::string SmilFile(const TSection& section, const TSectionAudio& audio, std::size_t first_phrase,
                     std::uint64_t elapsed_ms, const TBookMetadata& metadata) {
  // `elapsed_ms` is the time of the sections before this one, not counting it. `audio.Clips` must
  // hold a clip for each phrase of the section, as the two are read with the same index.
  std::string smil =
      "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
      "<!DOCTYPE smil PUBLIC \"-//W3C//DTD SMIL 1.0//EN\" \"http://www.w3.org/TR/REC-smil/SMIL10.dtd\">\n"
      "<smil>\n<head>\n";
  smil += Meta("dc:format", "Daisy 2.02") + Meta("dc:title", metadata.Title) +
          Meta("dc:identifier", metadata.Identifier) + Meta("ncc:generator", "LIVRAUD " LIVRAUD_VERSION) +
          Meta("ncc:totalElapsedTime", Clock(elapsed_ms)) +
          Meta("ncc:timeInThisSmil", Clock(Milliseconds(audio)));
  smil += "<layout>\n<region id=\"txtView\"/>\n</layout>\n</head>\n<body>\n";
  smil += "<seq dur=\"" + Seconds(audio.Samples, audio.Rate) + "\">\n";
  for (std::size_t i = 0; i < section.Phrases.size(); ++i) {
    std::string n = std::to_string(first_phrase + i);
    smil += "<par endsync=\"last\" id=\"p" + n + "\"";
    if (const char* skippable = SkippableName(section.Phrases[i].Kind))
      smil += std::string(" system-required=\"") + skippable + "\"";
    smil += ">\n<text src=\"" + std::string(kTextFile) + "#f" + n + "\" id=\"t" + n + "\"/>\n";
    smil += "<audio src=\"" + audio.File + "\" clip-begin=\"npt=" +
            Seconds(audio.Clips[i].Begin, audio.Rate) + "\" clip-end=\"npt=" +
            Seconds(audio.Clips[i].End, audio.Rate) + "\" id=\"a" + n + "\"/>\n</par>\n";
  }
  smil += "</seq>\n</body>\n</smil>\n";
  return smil;
}

std::string Document(const std::string& title, const std::string& language, const std::string& head,
                     const std::string& body) {
  // `title` and `language` are escaped here, but `head` and `body` go in as markup, so callers
  // must have escaped the text within them.
  return kXhtmlHead + std::string("<html xmlns=\"http://www.w3.org/1999/xhtml\"") +
         LanguageAttributes(language) + ">\n<head>\n"
         "<meta http-equiv=\"Content-type\" content=\"text/html; charset=utf-8\"/>\n<title>" +
         Escaped(title) + "</title>\n" + head + "</head>\n<body>\n" + body + "</body>\n</html>\n";
}

// The text document's body: headings as h1..h6, the other phrases as spans inside a paragraph
// per block, page numbers as page-normal spans.
std::string TextBody(const TBookStructure& book) {
  std::string body;
  // Counts headings and pages too, exactly as WriteDaisyBook does, so that "f<n>" here is what the
  // SMIL file's text element points at.
  std::size_t n = 1;
  bool open = false;
  auto close = [&] {
    if (open) body += "</p>\n";
    open = false;
  };
  for (const TSection& section : book.Sections)
    for (const TPhrase& phrase : section.Phrases) {
      std::string id = "f" + std::to_string(n++);
      std::string text = Escaped(phrase.Text);
      std::string language = LanguageAttributes(phrase.Language);
      if (phrase.Kind == TPhraseKind::Heading) {
        close();
        std::string h = "h" + std::to_string(section.Level);
        body += "<" + h + " id=\"" + id + "\"" + language + ">" + text + "</" + h + ">\n";
        continue;
      }
      if (phrase.Kind == TPhraseKind::Page) {
        // A page number gets a paragraph of its own, even in the middle of one. The phrase after
        // it finds nothing open and starts a new paragraph, whether or not it starts a block.
        close();
        const char* kind = IsPageNumber(phrase.Text) ? "page-normal" : "page-special";
        body += "<p><span class=\"" + std::string(kind) + "\" id=\"" + id + "\">" + text + "</span></p>\n";
        continue;
      }
      // The paragraph's class comes from the phrase that opens it; later phrases of the same block
      // join it, parted by a blank.
      if (phrase.StartsBlock || !open) {
        close();
        const char* kind = ClassOf(phrase.Kind);
        body += kind ? std::string("<p class=\"") + kind + "\">" : std::string("<p>");
        open = true;
      } else {
        body += " ";
      }
      body += "<span id=\"" + id + "\"" + language + ">" + text + "</span>";
    }
  close();
  return body;
}

}  // namespace

std::string SmilFileName(std::size_t index) {
  char name[32];
  // Numbers files from 1, so index 0 is "s0001.smil". Names sort in reading order up to 9999
  // sections.
  std::snprintf(name, sizeof name, "s%04zu.smil", index + 1);
  return name;
}

std::string AudioFileName(std::size_t index) {
  char name[32];
  std::snprintf(name, sizeof name, "s%04zu.mp3", index + 1);
  return name;
}

bool WriteDaisyBook(const std::string& folder, const TBookStructure& book,
                    const std::vector<TSectionAudio>& audio, const TBookMetadata& metadata,
                    const std::string& playlist_name) {
  // `audio` must have an entry for each section, in the same order.
  std::string ncc_body, playlist = "#EXTM3U\n";
  std::uint64_t elapsed_ms = 0;
  std::size_t phrase = 1, headings = 0, pages = 0, normal_pages = 0, max_page = 0;
  int depth = 0;
  bool ok = true;
  for (std::size_t s = 0; s < book.Sections.size(); ++s) {
    const TSection& section = book.Sections[s];
    // After a failure nothing more is written, though the loop still runs to its end; files
    // already committed stay in the folder.
    ok = ok && WriteFile(folder + "/" + SmilFileName(s),
                         SmilFile(section, audio[s], phrase, elapsed_ms, metadata));
    std::string h = "h" + std::to_string(section.Level);
    // A section's first phrase is its heading, so the section's starting number gives both the
    // entry's id and its link target. Only the book's first heading gets the title class.
    ncc_body += "<" + h + (headings == 0 ? " class=\"title\"" : "") + " id=\"n" + std::to_string(phrase) +
                "\"><a href=\"" + SmilFileName(s) + "#t" + std::to_string(phrase) + "\">" +
                Escaped(section.Title) + "</a></" + h + ">\n";
    ++headings;
    depth = std::max(depth, section.Level);
    for (std::size_t i = 0; i < section.Phrases.size(); ++i) {
      const TPhrase& page = section.Phrases[i];
      std::string n = std::to_string(phrase + i);
      if (page.Kind != TPhraseKind::Page) continue;
      bool normal = IsPageNumber(page.Text);
      if (normal) {
        ++normal_pages;
        // Nine digits fit any unsigned long, so std::stoul cannot throw on a very long label.
        max_page = std::max<std::size_t>(max_page, std::stoul(page.Text.substr(0, 9)));
      }
      ++pages;
      ncc_body += std::string("<span class=\"") + (normal ? "page-normal" : "page-special") +
                  "\" id=\"n" + n + "\"><a href=\"" + SmilFileName(s) + "#t" + n + "\">" +
                  Escaped(page.Text) + "</a></span>\n";
    }
    // Moves on only after the section's file and entries are written, as both number their phrases
    // from its starting value.
    phrase += section.Phrases.size();
    playlist += "#EXTINF:" + std::to_string((Milliseconds(audio[s]) + 500) / 1000) + "," +
                Escaped(section.Title) + "\n" + audio[s].File + "\n";
    // Added last, so the SMIL file above received only the time before its section; after the loop
    // this is the whole book's time.
    elapsed_ms += Milliseconds(audio[s]);
  }
  // The three are ncc.html, the text document and the playlist; each section adds a SMIL file and
  // an audio file, so 10 sections make 23.
  std::size_t files = 3 + 2 * book.Sections.size();
  std::string head =
      Meta("dc:title", metadata.Title) + Meta("dc:creator", metadata.Creator) +
      Meta("dc:identifier", metadata.Identifier) + Meta("dc:language", metadata.Language) +
      Meta("dc:publisher", metadata.Publisher) + Meta("dc:date", metadata.Date) +
      Meta("dc:format", "Daisy 2.02") + Meta("ncc:charset", "utf-8") +
      Meta("ncc:generator", "LIVRAUD " LIVRAUD_VERSION) + Meta("ncc:narrator", metadata.Narrator) +
      Meta("ncc:multimediaType", "audioFullText") + Meta("ncc:totalTime", Clock(elapsed_ms)) +
      Meta("ncc:tocItems", std::to_string(headings + pages)) + Meta("ncc:depth", std::to_string(depth)) +
      Meta("ncc:pageNormal", std::to_string(normal_pages)) + Meta("ncc:pageFront", "0") +
      Meta("ncc:pageSpecial", std::to_string(pages - normal_pages)) +
      Meta("ncc:maxPageNormal", std::to_string(max_page)) + Meta("ncc:setInfo", "1 of 1") +
      Meta("ncc:files", std::to_string(files));
  ok = ok && WriteFile(folder + "/" + kNccFile, Document(metadata.Title, metadata.Language, head, ncc_body));
  ok = ok && WriteFile(folder + "/" + kTextFile,
                       Document(metadata.Title, metadata.Language, "", TextBody(book)));
  ok = ok && WriteFile(folder + "/" + playlist_name, playlist);
  return ok;
}

}  // namespace talking
