#!/usr/bin/python3
"""Checks that every contents entry of a book leads to its place in the text livraud wrote: the
entries are read from the book itself (the guide's contents document, else the navigation
document's toc, else the NCX), each must have exactly one line "~ Local n" in the text, and the
first word after that line must be the first word a reader sees at the entry's target (the start
of the document, or the element whose id is the link's fragment). Status 0 when every entry
passes (or the book has no contents), 1 otherwise.

    contents_check.py [--utf8] BOOK.epub TEXT
"""
import html.parser
import posixpath
import re
import sys
import urllib.parse
import xml.etree.ElementTree as ET
import zipfile

HIDDEN = {"head", "title", "style", "script", "template"}
MARKERS = re.compile(r"<II>|<FI>|<IN>|<FN>")


def local(tag):
    return tag.rsplit("}", 1)[-1]


def decode(data):
    if data.startswith(b"\xff\xfe") or data.startswith(b"\xfe\xff"):
        return data.decode("utf-16")
    if data[:2] in (b"<\x00", b"\x00<"):
        return data.decode("utf-16-le" if data[0] == 0x3C else "utf-16-be")
    return data.decode("utf-8-sig", errors="replace")


def first_word(text):
    words = re.findall(r"\w+", MARKERS.sub(" ", text))
    return words[0] if words else None


class Document(html.parser.HTMLParser):
    """The links of a document (all, or those of its toc nav) and the first word after each id."""

    def __init__(self, toc_nav_only):
        super().__init__(convert_charrefs=True)
        self.toc_nav_only, self.in_toc, self.hidden = toc_nav_only, False, 0
        self.links, self.waiting, self.words, self.start_word = [], [], {}, None

    def handle_starttag(self, tag, attrs):
        attrs = dict(attrs)
        if tag in HIDDEN:
            self.hidden += 1
        if tag == "nav" and "toc" in (attrs.get("epub:type") or "").split():
            self.in_toc = True
        if tag == "a" and attrs.get("href") is not None and (self.in_toc or not self.toc_nav_only):
            self.links.append(attrs["href"])
        if attrs.get("id") is not None and attrs["id"] not in self.words:
            self.words[attrs["id"]] = None
            self.waiting.append(attrs["id"])

    def handle_startendtag(self, tag, attrs):
        self.handle_starttag(tag, attrs)
        if tag in HIDDEN:
            self.hidden -= 1

    def handle_endtag(self, tag):
        if tag in HIDDEN and self.hidden:
            self.hidden -= 1
        if tag == "nav":
            self.in_toc = False

    def handle_data(self, data):
        if self.hidden:
            return
        word = first_word(data)
        if word is None:
            return
        if self.start_word is None:
            self.start_word = word
        for ident in self.waiting:
            self.words[ident] = word
        self.waiting = []


def read_document(book, name, toc_nav_only=False):
    parser = Document(toc_nav_only)
    parser.feed(decode(book.read(name)))
    parser.close()
    return parser


def resolve(base, href):
    path, _, fragment = href.partition("#")
    if ":" in path:
        return None, None
    path = urllib.parse.unquote(path)
    joined = posixpath.normpath(posixpath.join(posixpath.dirname(base), path)) if path else base
    return joined, urllib.parse.unquote(fragment)


def entries_of(book):
    """The book's contents entries as (archive name of the document, fragment), in order."""
    root_path = ET.fromstring(book.read("META-INF/container.xml")).find(".//{*}rootfile").get("full-path")
    opf = ET.fromstring(book.read(root_path))
    folder = posixpath.dirname(root_path)
    name_of = lambda href: posixpath.normpath(posixpath.join(folder, urllib.parse.unquote(href)))
    items = {item.get("id"): item for item in opf.iter() if local(item.tag) == "item"}
    covers = {name_of(r.get("href").split("#")[0]) for r in opf.iter()
              if local(r.tag) == "reference" and r.get("type") == "cover"}
    spine = [name_of(items[r.get("idref")].get("href")) for r in opf.iter()
             if local(r.tag) == "itemref" and r.get("idref") in items]
    spine = [name for name in spine if name not in covers and name in book.namelist()]
    toc = [name_of(r.get("href").split("#")[0]) for r in opf.iter() if local(r.tag) == "reference" and r.get("type") == "toc"]
    nav = [name_of(i.get("href")) for i in items.values() if "nav" in (i.get("properties") or "").split()]
    links = []
    if toc and toc[-1] in book.namelist():
        links = [(toc[-1], href) for href in read_document(book, toc[-1]).links]
    elif nav and nav[0] in book.namelist():
        links = [(nav[0], href) for href in read_document(book, nav[0], toc_nav_only=True).links]
    elif name_of("toc.ncx") in book.namelist():
        ncx = ET.fromstring(book.read(name_of("toc.ncx")))
        links = [(name_of("toc.ncx"), c.get("src")) for c in ncx.iter() if local(c.tag) == "content"]
    entries = []
    for base, href in links:
        document, fragment = resolve(base, href)
        if document in spine:
            entries.append((document, fragment))
    return entries


def text_after_marks(text):
    """Number -> [first word after each of its "~ Local" lines]."""
    lines = text.replace("\r\n", "\n").split("\n")
    found = {}
    for i, line in enumerate(lines):
        mark = re.fullmatch(r"~ Local (\d+)", line)
        if not mark:
            continue
        word = None
        for following in lines[i + 1:]:
            if following.startswith("~ ") or first_word(following) is None:
                continue
            word = first_word(following)
            break
        found.setdefault(int(mark.group(1)), []).append(word)
    return found


def main():
    args = sys.argv[1:]
    utf8 = args[0] == "--utf8"
    if utf8:
        args = args[1:]
    book_path, text_path = args
    with zipfile.ZipFile(book_path) as book:
        entries = entries_of(book)
        documents = {}
        for document, _ in entries:
            if document not in documents:
                documents[document] = read_document(book, document)
    with open(text_path, "rb") as file:
        data = file.read()
    text = data.decode("utf-8-sig" if utf8 else "cp1252", errors="replace")
    marks = text_after_marks(text)
    if not entries:
        print(f"  no contents entries  {posixpath.basename(book_path)}")
        return 0
    good, faults = 0, []
    for number, (document, fragment) in enumerate(entries, 1):
        parsed = documents[document]
        expected = parsed.words.get(fragment) if fragment in parsed.words else parsed.start_word
        if not utf8 and expected is not None:
            try:
                expected.encode("cp1252")
            except UnicodeEncodeError:
                expected = None  # a word the code page cannot hold: only the mark counts
        words = marks.get(number, [])
        if len(words) != 1:
            faults.append(f"entry {number} ({document}#{fragment}): {len(words)} marks")
        elif expected is not None and words[0] != expected:
            faults.append(f"entry {number} ({document}#{fragment}): after its mark {words[0]!r}, its target shows {expected!r}")
        else:
            good += 1
    extra = sorted(n for n in marks if n > len(entries))
    if extra:
        faults.append(f"marks of no entry: {extra}")
    print(f"  {good} of {len(entries)} contents entries marked at their target  {posixpath.basename(book_path)}")
    for fault in faults:
        print(f"          {fault}")
    return 0 if not faults else 1


if __name__ == "__main__":
    sys.exit(main())
