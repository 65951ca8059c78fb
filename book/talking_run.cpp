// Making the talking book of a run: the book's documents and contents read from its archive,
// the voice chosen, the work watched from the interface thread.
#include "book/talking_run.h"

#include <chrono>
#include <cstdio>
#include <optional>

#include "book/book_archive.h"
#include "book/bookfiles.h"
#include "book/contents.h"
#include "book/lvvars.h"
#include "console/console.h"
#include "console/keyboard.h"
#include "console/message_pump.h"
#include "console/settings.h"
#include "engines/dispatcher.h"
#include "engines/own_tts_adapter.h"
#include "platform/cp1252.h"
#include "platform/environment.h"
#include "platform/terminal.h"
#include "speech/speak.h"
#include "speech/state.h"
#include "talking/book_contents.h"
#include "talking/talking_book.h"
#include "talking/talking_forms.h"
#include "talking/voice_choice.h"
#include "tts/text_file.h"

namespace book {
namespace {

using Clock = std::chrono::steady_clock;

// The contents entries with their documents named as the spine's are.
std::vector<talking::TContentsEntry> ContentsOf(const TBookRun& run) {
  // Manifest order decides between an NCX and a navigation document: the first that can be read
  // and yields entries is used, and the others are not merged in.
  for (const TItem& item : run.Items) {
    bool ncx = AsciiUpperCase(item.MediaType).find("DTBNCX") != std::string::npos;
    bool nav = HoldsWord(item.Properties, "nav");
    std::string bytes;
    if ((!ncx && !nav) || !ReadManifestFile(run, item.Href, bytes)) continue;
    std::vector<talking::TContentsEntry> entries;
    for (const talking::TContentsLink& link :
         ncx ? talking::ReadNcxContents(bytes) : talking::ReadNavContents(bytes)) {
      // Links are relative to the contents document, so they are resolved against its href;
      // StructureOf passes its documents through ResolveHref too, which lets the names be
      // compared.
      THrefTarget target = ResolveHref(item.Href, link.Href);
      entries.push_back({target.Document, platform::Utf8ToCp1252(target.Fragment), link.Level, link.Title});
    }
    if (!entries.empty()) return entries;
  }
  return {};
}

// The book's structure; `documents` gets the manifest ids of the documents read, in their order.
talking::TBookStructure StructureOf(const TBookRun& run, const talking::TBookMetadata& metadata,
                                    std::vector<std::string>& documents) {
  std::vector<std::string> abbreviations;
  tts::ReadTextLines(engines::OwnEngineFiles().Language.Abbreviations, abbreviations);
  talking::TStructureReader reader(ContentsOf(run), talking::AbbreviationsOf(abbreviations),
                                   metadata.Language.empty() ? "pt-BR" : metadata.Language,
                                   metadata.Title);
  std::string bytes;
  for (const TItemRef& ref : run.ItemRefs)
    for (const TItem& item : run.Items) {
      // Ids must match byte for byte here, and the cover document is not left out, unlike in
      // WriteBookText.
      if (item.Id != ref.IdRef) continue;
      if (ReadManifestFile(run, item.Href, bytes)) {
        reader.ReadDocument(ResolveHref("", item.Href).Document, bytes);
        // Recorded only after a successful read, so the list keeps step with the documents the
        // reader was given.
        documents.push_back(item.Id);
      }
      // The first item with the id settles the entry, even when its file could not be read.
      break;
    }
  return reader.Finish();
}

// The cover image's bytes: the manifest item EPUB 3 marks as the cover image, else the one an
// EPUB 2 meta element names, when it is a JPEG or PNG image.
std::string CoverOf(const TBookRun& run, const talking::TBookMetadata& metadata) {
  // Two passes over the manifest let an EPUB 3 mark win over the EPUB 2 name even when the
  // latter's item comes first.
  for (bool marked : {true, false})
    for (const TItem& item : run.Items) {
      // The test for an empty CoverId keeps items without an id from matching a book that names no
      // cover.
      bool cover = marked ? HoldsWord(item.Properties, "cover-image") : !metadata.CoverId.empty() && item.Id == metadata.CoverId;
      std::string type = AsciiUpperCase(item.MediaType), bytes;
      if (cover && (type == "IMAGE/JPEG" || type == "IMAGE/PNG") && ReadManifestFile(run, item.Href, bytes)) return bytes;
    }
  return {};
}

// The book as the EPUB form reads it again from the archive once the audio is made.
talking::TEpubSource EpubSourceOf(const TBookRun& run, std::vector<std::string> documents) {
  talking::TEpubSource source;
  source.PackageName = run.OpfPath;
  source.Modified = platform::UtcTimeNowIso8601();
  source.Documents = std::move(documents);
  source.Resolve = [](std::string_view base, std::string_view href) {
    std::string name = ResolveHref(base, href).Document;
    // A name with a colon, such as one starting with "http:", is answered with an empty name.
    return name.find(':') == std::string::npos ? name : std::string();
  };
  // Has and Read keep a reference to run, so the run must outlive the returned source.
  source.Has = [&run](const std::string& name) { return run.Archive && run.Archive->Names().Find(name).has_value(); };
  source.Read = [&run](const std::string& name, std::string& bytes) { return ReadBookFile(run, name, bytes); };
  return source;
}

talking::TBookMetadata MetadataOf(const TBookRun& run) {
  std::string opf;
  ReadBookFile(run, run.OpfPath, opf);
  talking::TBookMetadata metadata = talking::ReadPackageMetadata(opf);
  // The fallbacks let a book with sparse metadata go on: with BookName "DOM" and nothing else
  // given, the title is "DOM", the identifier "livraud-DOM" and the language "pt-BR".
  if (metadata.Title.empty()) metadata.Title = run.BookName;
  if (metadata.Identifier.empty()) metadata.Identifier = "livraud-" + run.BookName;
  if (metadata.Language.empty()) metadata.Language = "pt-BR";
  for (std::string* field : {&metadata.Creator, &metadata.Publisher, &metadata.Date})
    if (field->empty()) *field = "?";
  return metadata;
}

// Watches the workers: a progress line now and then, the tenths spoken, a key speaks the
// progress, Esc cancels.
class TProgressWatch {
 public:
  // Keeps a reference to progress, which must outlive the watch; the row and the start time are
  // taken at this moment, so make it just before the work begins.
  TProgressWatch(talking::TTalkingProgress& progress, bool show) : progress_(progress), show_(show) {}

  void operator()() {
    // Waiting first keeps repeated calls from spinning.
    console::Pause(100);
    int tenth = static_cast<int>(Fraction() * 10);
    if (console::KeyWaiting()) {
      unsigned char key = console::GetKey();
      // The branch is empty because the test itself deals with the extended code; such a key can't
      // be taken for Esc and speaks the progress like other keys.
      if (console::ReadExtendedCode(key)) {
      } else if (key == console::keys::Esc) {
        // Only raises the flag; WriteTalkingBook learns the outcome from MakeTalkingBook's result.
        progress_.Cancel = true;
        return;
      }
      speech::SpeakText(Spoken());
    } else if (tenth > spoken_tenth_ && tenth < 10) {
      // Only the tenth reached is spoken: a jump from 18% to 41% says "40 por cento" and skips 20
      // and 30. A full 100% is left to the closing message.
      spoken_tenth_ = tenth;
      speech::SpeakText(std::to_string(tenth * 10) + " por cento");
    }
    if (show_ && Clock::now() - shown_ > std::chrono::seconds(1)) {
      shown_ = Clock::now();
      // Returning to the remembered row redraws the line in place instead of scrolling.
      console::MoveCursor(0, row_);
      console::ConsoleWrite(Line());
      console::ClearToLineEnd();
    }
  }

 private:
  double Fraction() const {
    // Total is 0 until the amount of work is known, which must not become a division by zero.
    return progress_.Total ? static_cast<double>(progress_.Done) / static_cast<double>(progress_.Total) : 0;
  }
  std::string Spoken() const { return std::to_string(static_cast<int>(Fraction() * 100)) + " por cento"; }
  // "Seção 3 de 12, 25%, faltam 1:20".
  std::string Line() const {
    double fraction = Fraction();
    double elapsed = std::chrono::duration<double>(Clock::now() - start_).count();
    // Assumes a steady pace: 25% done after 60 seconds leaves 60 * 0.75 / 0.25 = 180, shown as
    // 3:00. Up to 1% the guess would be too rough, so 0:00 is shown.
    int left = fraction > 0.01 ? static_cast<int>(elapsed * (1 - fraction) / fraction) : 0;
    char line[96];
    // The section shown is the one in work, hence the + 1; the minimum keeps 12 finished sections
    // of 12 from reading "13 de 12".
    std::snprintf(line, sizeof line, "Se\xE7\xE3o %zu de %zu, %d%%, faltam %d:%02d",
                  std::min(progress_.SectionsDone + 1, progress_.Sections.load()), progress_.Sections.load(),
                  static_cast<int>(fraction * 100), left / 60, left % 60);
    return line;
  }

  talking::TTalkingProgress& progress_;
  bool show_;
  int spoken_tenth_ = 0;
  int row_ = console::CursorRow();
  // shown_ starts equal to start_, so the first line appears after more than a second; it must
  // stay declared after start_.
  Clock::time_point start_ = Clock::now(), shown_ = start_;
};

}  // namespace

std::string TalkingBookFolder(const TBookRun& run) {
  std::string base = run.OutputFile;
  std::size_t dot = base.rfind('.');
  // Only a dot in the last path part starts an extension: "/a.b/livro.txt" gives
  // "/a.b/livro_falado", and "/a.b/livro" keeps its folder's dot.
  if (dot != std::string::npos && base.find('/', dot) == std::string::npos) base.erase(dot);
  return base + "_falado";
}

// Returns true only when the book was made; a bad list of forms, no voice, a cancel or a failure
// gives false after a spoken message.
bool WriteTalkingBook(const TBookRun& run, bool called) {
  const std::string list = run.TalkingForms.empty()
                               ? console::ReadSuiteSettingDefault("LIVRAUD", "FORMATOSFALADO", "DAISY")
                               : run.TalkingForms;
  std::optional<talking::TTalkingForms> forms = talking::ReadTalkingForms(list);
  // Checked before the archive is read, so an unknown form costs no work.
  if (!forms) {
    speech::WriteLineSpoken("Formatos do livro falado desconhecidos: " + list + "; use DAISY, EPUB3, M4B ou uma lista deles.");
    return false;
  }
  speech::WriteLineSpoken("Gerando o livro falado.");
  talking::TBookMetadata metadata = MetadataOf(run);
  std::vector<std::string> documents;
  talking::TBookStructure book = StructureOf(run, metadata, documents);
  // The voices that read the book may be the ones that speak to the user: the built-in voice
  // speaks for the rest of the run.
  if (speech::EngineActive) {
    engines::EngineClose();
    // Cleared together with the close, before a voice is chosen, so that the messages below don't
    // count on the closed engine.
    speech::EngineActive = false;
  }
  talking::TVoiceChoice choice = talking::ChooseBookVoice();
  if (choice.Replaced) speech::WriteLineSpoken("O sintetizador configurado n\xE3o grava \xE1udio; o livro falado usa outra voz.");
  if (!choice.Voice) {
    speech::WriteLineSpoken("Nenhuma voz pode gerar o livro falado.");
    return false;
  }
  metadata.Narrator = choice.Voice->Name();
  const std::string folder = TalkingBookFolder(run);
  // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole name is taken.
  std::string base = folder.substr(folder.rfind('/') + 1);
  // Must live until MakeTalkingBook returns, because targets holds only its address.
  const talking::TEpubSource epub = EpubSourceOf(run, std::move(documents));
  // For an output file "/l/dom.txt" the targets are the folder "/l/dom_falado", the list
  // "dom_falado.m3u" and the files "/l/dom_falado.m4b" and "/l/dom_falado.epub". The cover is read
  // only when M4B is asked for.
  talking::TTalkingTargets targets{*forms, folder, base + ".m3u", folder + ".m4b", forms->M4b ? CoverOf(run, metadata) : "",
                                   folder + ".epub", &epub};
  talking::TTalkingProgress progress;
  // When called is true, the progress line is shown only if standard output is a terminal, which
  // keeps it out of redirected output.
  TProgressWatch watch(progress, !called || platform::IsTerminal(1));
  // std::ref passes this very watch, so the tenths already spoken and the times are not kept in a
  // copy.
  talking::TTalkingResult result =
      talking::MakeTalkingBook(book, metadata, *choice.Voice, targets, progress, std::ref(watch));
  // Releases the book's voice before the result is spoken.
  choice.Voice.reset();
  console::ConsoleWrite("\r\n");
  switch (result) {
    case talking::TTalkingResult::Made:
      speech::WriteLineSpoken("Livro falado gravado em:");
      // Paths are UTF-8 while spoken lines are Windows-1252, hence the conversion; only the forms
      // asked for are named.
      if (forms->Daisy) speech::WriteLineSpoken(platform::Utf8ToCp1252(folder));
      if (forms->Epub3) speech::WriteLineSpoken(platform::Utf8ToCp1252(targets.EpubFile));
      if (forms->M4b) speech::WriteLineSpoken(platform::Utf8ToCp1252(targets.M4bFile));
      return true;
    case talking::TTalkingResult::Cancelled:
      speech::WriteLineSpoken("Livro falado cancelado.");
      return false;
    case talking::TTalkingResult::VoiceFailed:
      speech::WriteLineSpoken("A voz falhou; o livro falado n\xE3o foi gravado.");
      return false;
    case talking::TTalkingResult::WriteFailed:
      // Leaves the switch for the error message below, the one ending without its own return.
      break;
  }
  speech::WriteLineSpoken("Erro ao gravar o livro falado.");
  return false;
}

}  // namespace book
