#!/usr/bin/python3
"""Writes the hand-made books of the word-recall corpus into a folder, one .epub each. Every book
shows one way that text can be written in EPUB 2 or EPUB 3 and still be read by a browser:
entities declared in the document, character references, minified markup, SVG text, right-to-left
scripts, non-Latin file names, UTF-16 documents, navigation documents without NCX, ligatures and
decomposed letters. A book whose name starts with "falha-" is broken on purpose: its conversion
must fail.

    make_books.py OUT_FOLDER
"""
import os
import struct
import sys
import zipfile
import zlib

XHTML11_ID = ('<!DOCTYPE html PUBLIC "-//W3C//DTD XHTML 1.1//EN" '
              '"http://www.w3.org/TR/xhtml11/DTD/xhtml11.dtd"')
XHTML11 = XHTML11_ID + '>'
XHTML_NS = 'xmlns="http://www.w3.org/1999/xhtml"'
CONTAINER = ('<?xml version="1.0" encoding="UTF-8"?>\n'
             '<container version="1.0" xmlns="urn:oasis:names:tc:opendocument:xmlns:container">\n'
             '  <rootfiles><rootfile full-path="{path}" media-type="application/oebps-package+xml"/></rootfiles>\n'
             '</container>\n')


def write_epub(folder, name, files, container_path="OEBPS/content.opf"):
    """files: archive name -> str or bytes; the container is added unless given."""
    with zipfile.ZipFile(os.path.join(folder, name), "w", zipfile.ZIP_DEFLATED) as book:
        book.writestr(zipfile.ZipInfo("mimetype"), "application/epub+zip", zipfile.ZIP_STORED)
        if "META-INF/container.xml" not in files:
            book.writestr("META-INF/container.xml", CONTAINER.format(path=container_path))
        for archive_name, content in files.items():
            book.writestr(archive_name, content.encode("utf-8") if isinstance(content, str) else content)


def xhtml(title, body, doctype="<!DOCTYPE html>", declaration='<?xml version="1.0" encoding="UTF-8"?>',
          html_attributes="", newline="\n"):
    return (f'{declaration}{newline}{doctype}{newline}'
            f'<html {XHTML_NS} xmlns:epub="http://www.idpf.org/2007/ops"{html_attributes}>{newline}'
            f'<head><title>{title}</title></head>{newline}<body>{newline}{body}{newline}</body></html>{newline}')


def package(version, chapters, extra_items="", spine_attributes="", guide="", ncx=True, metadata=""):
    """chapters: (id, href, media type) in reading order."""
    items = "".join(f'<item id="{i}" href="{h}" media-type="{m}"/>\n' for i, h, m in chapters)
    if ncx:
        items += '<item id="ncx" href="toc.ncx" media-type="application/x-dtbncx+xml"/>\n'
    refs = "".join(f'<itemref idref="{i}"/>\n' for i, _, _ in chapters)
    toc = ' toc="ncx"' if ncx else ""
    modified = '<meta property="dcterms:modified">2024-01-01T00:00:00Z</meta>' if version == "3.0" else ""
    return (f'<?xml version="1.0" encoding="UTF-8"?>\n'
            f'<package xmlns="http://www.idpf.org/2007/opf" version="{version}" unique-identifier="uid">\n'
            f'<metadata xmlns:dc="http://purl.org/dc/elements/1.1/"><dc:identifier id="uid">livro</dc:identifier>'
            f'<dc:title>Livro</dc:title><dc:language>pt-BR</dc:language>{modified}{metadata}</metadata>\n'
            f'<manifest>\n{items}{extra_items}</manifest>\n'
            f'<spine{toc}{spine_attributes}>\n{refs}</spine>\n{guide}</package>\n')


def ncx(points):
    """points: (label, src)."""
    nav = "".join(f'<navPoint id="p{n}" playOrder="{n}"><navLabel><text>{label}</text></navLabel>'
                  f'<content src="{src}"/></navPoint>\n' for n, (label, src) in enumerate(points, 1))
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<ncx xmlns="http://www.daisy.org/z3986/2005/ncx/" version="2005-1">\n'
            '<head><meta name="dtb:uid" content="livro"/></head><docTitle><text>Livro</text></docTitle>\n'
            f'<navMap>\n{nav}</navMap></ncx>\n')


def nav_document(points, direction=""):
    links = "".join(f'<li><a href="{src}">{label}</a></li>' for label, src in points)
    return xhtml("Sumário", f'<nav epub:type="toc" id="toc"><h1>Sumário</h1><ol>{links}</ol></nav>',
                 html_attributes=direction)


def png(width=8, height=8):
    """A grey image, so that the books' images are whole ones."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    rows = b"".join(b"\x00" + b"\xc8" * width for _ in range(height))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 0, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


def utf16(text, byte_order, mark):
    data = text.encode("utf-16-le" if byte_order == "le" else "utf-16-be")
    if mark:
        data = (b"\xff\xfe" if byte_order == "le" else b"\xfe\xff") + data
    return data


def internal_entities(out):
    subset = (XHTML11_ID + ' [\n<!ENTITY O "&#x201C;">\n<!ENTITY C "&#x201D;">\n'
              '<!ENTITY autor "Lewis Carroll">\n<!ENTITY travessao "&#x2014;">\n]>')
    chapter1 = xhtml("Capítulo 1", """<h1>Down the Rabbit-Hole</h1>
<p>&O;Oh dear! Oh dear! I shall be late!&C; said the Rabbit, and &autor; wrote it down.</p>
<p>&O;Well!&C; thought Alice to herself, &O;after such a fall as this, I shall think nothing of
tumbling down stairs!&C;&travessao;and she went on.</p>
<p>&O;Curiouser and curiouser!&C; cried Alice&travessao;she was so much surprised.</p>""", doctype=subset)
    chapter2 = xhtml("Capítulo 2", """<h1>A Lagoa de Lágrimas</h1>
<p>&O;Quem é você?&C; perguntou a Lagarta. &O;Eu&#x2026; eu mal sei, senhora, neste momento.&C;</p>
<p>&O;Explique-se!&C; disse a Lagarta com severidade.</p>""", doctype=subset)
    write_epub(out, "entidades-internas.epub", {
        "OEBPS/content.opf": package("2.0", [("c1", "cap1.xhtml", "application/xhtml+xml"),
                                             ("c2", "cap2.xhtml", "application/xhtml+xml")]),
        "OEBPS/toc.ncx": ncx([("Down the Rabbit-Hole", "cap1.xhtml"), ("A Lagoa", "cap2.xhtml")]),
        "OEBPS/cap1.xhtml": chapter1,
        "OEBPS/cap2.xhtml": chapter2,
    })


def references(out):
    chapter = xhtml("Referências", """<h1>Refer&ecirc;ncias num&eacute;ricas e nomeadas</h1>
<p>sop&#151;wan, antes&#8212;depois, isto&#x2014;aquilo, dois&#160;mil, tr&#234;s&#xE9;s.</p>
<p>Tom &amp; Jerry; se a &lt; b e c &gt; d, ent&atilde;o &quot;sim&quot; e &apos;n&atilde;o&apos;.</p>
<pre><code>if (a &lt; b &amp;&amp; c &gt; d) { return x &amp; mascara; }</code></pre>
<p>&ldquo;Aspas&rdquo; e &lsquo;apostrofos&rsquo;, &laquo;guillemets&raquo;, retic&ecirc;ncias&hellip;
travess&atilde;o&mdash;tra&ccedil;o&ndash;fim, &nbsp;espa&ccedil;o, Cora&ccedil;&atilde;o, A&Ccedil;&Atilde;O,
&Eacute;poca, 1&ordm; lugar, 2&ordf; vez, &copy; Editora, &euro; 10, na&iuml;ve, &Aring;ngstr&ouml;m.</p>
<p>Nomes do padr&atilde;o HTML: &NotEqualTilde; &nbsp; &bigstar;estrela&bigstar; &AElig;sop.</p>""",
                    doctype=XHTML11)
    write_epub(out, "referencias.epub", {
        "OEBPS/content.opf": package("2.0", [("c1", "ref.xhtml", "application/xhtml+xml")]),
        "OEBPS/toc.ncx": ncx([("Referências", "ref.xhtml")]),
        "OEBPS/ref.xhtml": chapter,
    })


def minified(out):
    body = ('<p>um<br/>dois<BR/>tres<br></br>quatro<hr/>cinco<HR/>seis<img src="x.png" alt="foto"/>sete</p>'
            '<div>oito</div><div>nove</div><ul><li>dez</li><li>onze</li></ul>'
            '<table><tr><td>doze</td><td>treze</td></tr><tr><th>catorze</th><td>quinze</td></tr></table>'
            '<p>linha um<br/>linha dois<br />linha tres</p>'
            '<section><h5>quinto</h5><h6>sexto</h6><article>artigo</article></section>'
            '<dl><dt>termo</dt><dd>definicao</dd></dl><blockquote>citacao</blockquote>'
            '<figure><img src="x.png" alt=""/><figcaption>legenda</figcaption></figure>'
            '<p>fim <i>italico</i> depois <b>negrito</b> final</p>')
    chapter = xhtml("Minificado", body, newline="")
    write_epub(out, "minificado.epub", {
        "OEBPS/content.opf": package("3.0", [("c1", "min.xhtml", "application/xhtml+xml")],
                                     extra_items='<item id="nav" href="nav.xhtml" media-type="application/xhtml+xml" properties="nav"/>'
                                                 '<item id="x" href="x.png" media-type="image/png"/>'),
        "OEBPS/toc.ncx": ncx([("Minificado", "min.xhtml")]),
        "OEBPS/nav.xhtml": nav_document([("Minificado", "min.xhtml")]),
        "OEBPS/min.xhtml": chapter,
        "OEBPS/x.png": png(),
    })


def svg_pages(out):
    page = xhtml("Página", """<div class="pagina"><svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 600 800">
<title>Capa desenhada</title>
<text x="10" y="40">Pouy</text><text x="10" y="80">Dernières</text><text x="10" y="120">Nouvelles du front</text>
<text x="10" y="160"><tspan>Roman </tspan><tspan font-style="italic">policier</tspan></text>
</svg></div>""")
    svg = ('<?xml version="1.0" encoding="UTF-8"?>\n'
           '<svg xmlns="http://www.w3.org/2000/svg" version="1.1" viewBox="0 0 600 800">'
           '<desc>descricao escondida</desc>'
           '<text x="10" y="40">Primeira</text><text x="10" y="80">Segunda</text>'
           '<g><text x="10" y="120">Terceira linha</text><text x="10" y="160">Quarta</text></g></svg>\n')
    # A page laid out in advance gives the size it is drawn for.
    page = page.replace("</title></head>", '</title><meta name="viewport" content="width=600, height=800"/></head>')
    write_epub(out, "svg.epub", {
        "OEBPS/content.opf": package("3.0", [("p1", "pagina.xhtml", "application/xhtml+xml"),
                                             ("p2", "pagina2.svg", "image/svg+xml")],
                                     extra_items='<item id="nav" href="nav.xhtml" media-type="application/xhtml+xml" properties="nav"/>',
                                     metadata='<meta property="rendition:layout">pre-paginated</meta>'),
        "OEBPS/toc.ncx": ncx([("Página", "pagina.xhtml"), ("Segunda página", "pagina2.svg")]),
        "OEBPS/nav.xhtml": nav_document([("Página", "pagina.xhtml"), ("Segunda página", "pagina2.svg")]),
        "OEBPS/pagina.xhtml": page,
        "OEBPS/pagina2.svg": svg,
    })


def right_to_left(out):
    arabic = xhtml("عربي", """<h1>الفصل الأول</h1>
<p>كان يا ما كان في قديم الزمان، كان هناك <b>فنار</b> على جزيرة طويلة.</p>
<p>Glossário: <span dir="rtl">فنار</span> quer dizer farol, <span dir="rtl">جزيرة</span> quer dizer ilha.</p>
<p>\u200fالنص\u200f مع علامات الاتجاه و 2024 رقم.</p>""", html_attributes=' dir="rtl" xml:lang="ar"')
    hebrew = xhtml("עברית", """<h1>פרק שני</h1>
<p>בראשית ברא אלהים את השמים ואת הארץ.</p>
<p>O farol (<span dir="rtl">מגדלור</span>) ilumina o mar; a ilha (<span dir="rtl">אי</span>) fica longe.</p>""",
                   html_attributes=' dir="rtl" xml:lang="he"')
    points = [("الفصل الأول", "ar.xhtml"), ("פרק שני", "he.xhtml")]
    write_epub(out, "direita-esquerda.epub", {
        "OEBPS/content.opf": package("3.0", [("ar", "ar.xhtml", "application/xhtml+xml"),
                                             ("he", "he.xhtml", "application/xhtml+xml")],
                                     extra_items='<item id="nav" href="nav.xhtml" media-type="application/xhtml+xml" properties="nav"/>',
                                     spine_attributes=' page-progression-direction="rtl"'),
        "OEBPS/toc.ncx": ncx(points),
        "OEBPS/nav.xhtml": nav_document(points, ' dir="rtl"'),
        "OEBPS/ar.xhtml": arabic,
        "OEBPS/he.xhtml": hebrew,
    })


def japanese_names(out):
    one = xhtml("一", """<h1>第一章 Primeiro capítulo</h1>
<p>吾輩は猫である。名前はまだ無い。 Wagahai wa neko de aru: eu sou um gato, ainda sem nome.</p>""")
    two = xhtml("二", """<h1>第二章 Segundo capítulo</h1>
<p>どこで生れたかとんと見当がつかぬ。 Não faço ideia de onde nasci.</p>""")
    three = xhtml("三", """<h1>第三章 Terceiro capítulo</h1>
<p>Capítulo num arquivo cujo nome tem espaço e acento: <i>três</i> palavras.</p>""")
    points = [("第一章", "xhtml/一.xhtml"), ("第二章", "xhtml/%E4%BA%8C.xhtml"), ("第三章", "xhtml/tr%C3%AAs%20cap.xhtml")]
    write_epub(out, "nomes-japoneses.epub", {
        "item/standard.opf": package("3.0", [("c1", "xhtml/一.xhtml", "application/xhtml+xml"),
                                             ("c2", "xhtml/%E4%BA%8C.xhtml", "application/xhtml+xml"),
                                             ("c3", "xhtml/tr%C3%AAs%20cap.xhtml", "application/xhtml+xml")],
                                     extra_items='<item id="nav" href="目次.xhtml" media-type="application/xhtml+xml" properties="nav"/>'),
        "item/toc.ncx": ncx(points),
        "item/目次.xhtml": nav_document(points),
        "item/xhtml/一.xhtml": one,
        "item/xhtml/二.xhtml": two,
        "item/xhtml/três cap.xhtml": three,
    }, container_path="item/standard.opf")


def utf16_documents(out):
    def chapter(title, text, encoding):
        return xhtml(title, text, declaration=f'<?xml version="1.0" encoding="{encoding}"?>')
    le = chapter("Little", "<h1>Capítulo em UTF-16 LE</h1><p>A ação começou às três horas; "
                           "Ünter und Straße, coração e pão.</p>", "UTF-16")
    be = chapter("Big", "<h1>Capítulo em UTF-16 BE</h1><p>Você já leu “O Guarani”? "
                        "Então leia também Iracema — é bom.</p>", "UTF-16")
    bare = chapter("Sem marca", "<h1>Sem marca de ordem</h1><p>Declarado UTF-16LE, sem BOM: "
                                "maçã, açúcar, avó e avô.</p>", "UTF-16LE")
    write_epub(out, "utf16-documentos.epub", {
        "OEBPS/content.opf": package("2.0", [("le", "le.xhtml", "application/xhtml+xml"),
                                             ("be", "be.xhtml", "application/xhtml+xml"),
                                             ("bare", "bare.xhtml", "application/xhtml+xml")]),
        "OEBPS/toc.ncx": ncx([("LE", "le.xhtml"), ("BE", "be.xhtml"), ("Sem marca", "bare.xhtml")]),
        "OEBPS/le.xhtml": utf16(le, "le", True),
        "OEBPS/be.xhtml": utf16(be, "be", True),
        "OEBPS/bare.xhtml": utf16(bare, "le", False),
    })


def utf16_package(out):
    def declared(text):
        return text.replace('encoding="UTF-8"', 'encoding="UTF-16"')
    chapters = [("c1", "cap1.xhtml", "application/xhtml+xml"), ("c2", "cap2.xhtml", "application/xhtml+xml")]
    write_epub(out, "utf16-pacote.epub", {
        "META-INF/container.xml": utf16(declared(CONTAINER.format(path="OEBPS/content.opf")), "le", True),
        "OEBPS/content.opf": utf16(declared(package("2.0", chapters, guide=(
            '<guide><reference type="toc" title="Sumário" href="cap1.xhtml"/></guide>\n'))), "be", True),
        "OEBPS/toc.ncx": utf16(declared(ncx([("Início", "cap1.xhtml#inicio"), ("Meio", "cap2.xhtml#meio")])), "le", True),
        "OEBPS/cap1.xhtml": xhtml("Um", '<h1 id="inicio">Início</h1><p>O pacote, o contêiner e o sumário '
                                        'estão em UTF-16; os capítulos, em UTF-8.</p>'),
        "OEBPS/cap2.xhtml": xhtml("Dois", '<h1 id="meio">Meio</h1><p>Segundo capítulo, lido na ordem da espinha.</p>'),
    })


def without_ncx(out):
    """Two EPUB 3 books without NCX: the navigation document in the spine, and left out of it."""
    points = [("Abertura", "abertura.xhtml"), ("Viagem", "viagem.xhtml#partida"),
              ("Chegada", "viagem.xhtml#chegada")]
    chapters = {
        "EPUB/nav.xhtml": nav_document(points),
        "EPUB/abertura.xhtml": xhtml("Abertura", """<section epub:type="chapter"><h1>Abertura</h1>
<p>Este livro tem só o documento de navegação do EPUB 3, sem <abbr>NCX</abbr>.</p>
<ol><li>primeiro item</li><li>segundo item</li></ol></section>"""),
        "EPUB/viagem.xhtml": xhtml("Viagem", """<section epub:type="chapter"><h1 id="partida">Partida</h1>
<p>O navio partiu de <em>Lisboa</em> ao <strong>amanhecer</strong>, rumo ao Brasil.</p>
<aside epub:type="footnote"><p>Nota de rodapé com palavras próprias.</p></aside>
<p><a id="chegada"></a>Chegada ao Rio de Janeiro depois de quarenta dias de mar.</p></section>"""),
    }
    nav_item = '<item id="nav" href="nav.xhtml" media-type="application/xhtml+xml" properties="nav"/>'
    text_items = [("a", "abertura.xhtml", "application/xhtml+xml"), ("v", "viagem.xhtml", "application/xhtml+xml")]
    in_spine = package("3.0", [("nav", "nav.xhtml", "application/xhtml+xml")] + text_items, ncx=False)
    in_spine = in_spine.replace('<item id="nav" href="nav.xhtml" media-type="application/xhtml+xml"/>', nav_item)
    write_epub(out, "sem-ncx.epub", {"EPUB/package.opf": in_spine, **chapters}, container_path="EPUB/package.opf")
    write_epub(out, "sem-ncx-fora-da-espinha.epub",
               {"EPUB/package.opf": package("3.0", text_items, extra_items=nav_item, ncx=False), **chapters},
               container_path="EPUB/package.opf")


def ligatures(out):
    nfd = "A ac\u0327a\u0303o do corac\u0327a\u0303o, a\u0300 noite, e\u0301 verdade."
    chapter = xhtml("Ligaduras", f"""<h1>Ligaduras e formas de compatibilidade</h1>
<p>C\u2019est magni\ufb01que, a \ufb02or do \ufb01m, o e\ufb03caz.</p>
<p>Letras largas: \uff21\uff22\uff23 e n\u00fameros \u2460 \u2461 \u2462, \u216b cap\u00edtulos.</p>
<p>Nomes: Erd\u0151s, \u0141\u00f3d\u017a, Dvo\u0159\u00e1k, Ko\u0161ice, Stra\u00dfe, \u0152uvre.</p>
<p>{nfd}</p>
<p>Espa\u00e7os\u2009finos, sem\u200blargura, h\u00edfen&#173;suave, e 10\u202f000 reais.</p>""")
    write_epub(out, "ligaduras.epub", {
        "OEBPS/content.opf": package("3.0", [("c1", "lig.xhtml", "application/xhtml+xml")],
                                     extra_items='<item id="nav" href="nav.xhtml" media-type="application/xhtml+xml" properties="nav"/>'),
        "OEBPS/toc.ncx": ncx([("Ligaduras", "lig.xhtml")]),
        "OEBPS/nav.xhtml": nav_document([("Ligaduras", "lig.xhtml")]),
        "OEBPS/lig.xhtml": chapter,
    })


def spaces_in_names(out):
    chapters = [("capa", "Text/capa.xhtml", "application/xhtml+xml"),
                ("c1", "Text/cap%201.xhtml", "application/xhtml+xml"),
                ("c2", "Text/Cap%C3%ADtulo%20Dois.xhtml", "application/xhtml+xml")]
    write_epub(out, "nomes-com-espacos.epub", {
        "OEBPS/content.opf": package("2.0", chapters, extra_items='<item id="img" href="Images/capa.png" media-type="image/png"/>',
                                     guide=(
            '<guide><reference type="cover" title="Capa" href="Text/capa.xhtml"/></guide>\n')),
        "OEBPS/toc.ncx": ncx([("Um", "Text/cap%201.xhtml"), ("Dois", "Text/Cap%C3%ADtulo%20Dois.xhtml")]),
        "OEBPS/Text/capa.xhtml": xhtml("Capa", '<div><img src="../Images/capa.png" alt="Capa"/></div>'),
        "OEBPS/Images/capa.png": png(),
        "OEBPS/Text/cap 1.xhtml": xhtml("Um", "<h2>Capítulo um</h2><p>Arquivo com espaço no nome.</p>"),
        "OEBPS/Text/Capítulo Dois.xhtml": xhtml("Dois", "<h2>Capítulo dois</h2><p>Acento e espaço no nome do arquivo.</p>"),
    })


def missing_package(out):
    write_epub(out, "falha-sem-pacote.epub", {
        "OEBPS/texto.xhtml": xhtml("Texto", "<p>Um capítulo que nenhum pacote nomeia.</p>"),
    }, container_path="OEBPS/content.opf")


def unreadable_spine(out):
    """A spine with no itemref, and a spine whose every itemref names a file the archive lacks."""
    chapters = [("c1", "cap1.xhtml", "application/xhtml+xml"), ("c2", "cap2.xhtml", "application/xhtml+xml")]
    write_epub(out, "falha-espinha-vazia.epub", {
        "OEBPS/content.opf": package("2.0", chapters).replace('<itemref idref="c1"/>\n<itemref idref="c2"/>\n', ""),
        "OEBPS/toc.ncx": ncx([("Um", "cap1.xhtml")]),
        "OEBPS/cap1.xhtml": xhtml("Um", "<p>Um capítulo que a espinha não nomeia.</p>"),
    })
    write_epub(out, "falha-capitulos-ausentes.epub", {
        "OEBPS/content.opf": package("2.0", chapters),
        "OEBPS/toc.ncx": ncx([("Um", "cap1.xhtml")]),
        "OEBPS/outro.xhtml": xhtml("Outro", "<p>Um arquivo que nenhum item nomeia.</p>"),
    })


def whole_file_contents(out):
    """A guide's contents document with links to whole files and to ids on headings and sections,
    beside cross-references in the running text, a poem written a block per verse, a definition
    list, page breaks, comments and an attribute value holding '>'."""
    chapters = [("sumario", "Text/sumario.xhtml", "application/xhtml+xml"),
                ("c1", "Text/cap1.xhtml", "application/xhtml+xml"),
                ("c2", "Text/cap2.xhtml", "application/xhtml+xml")]
    toc = xhtml("Sumário", '<h1>Sumário</h1>\n<p><a href="cap1.xhtml">Primeiro capítulo</a></p>\n'
                '<p><a href="cap1.xhtml#sec1">Seção um</a></p>\n<p><a href="cap1.xhtml#sec10">Seção dez</a></p>\n'
                '<p><a href="cap2.xhtml#poema">Um poema</a></p>\n<p><a href="cap2.xhtml#termos">Termos</a></p>')
    chapter1 = xhtml("Um", '<p>Abertura do primeiro capítulo.</p>\n'
                     '<h2 id="sec1">Seção um</h2>\n<p>Como se vê na <a href="#sec10">seção dez</a>, o farol acende.'
                     '<span epub:type="pagebreak" id="p2" title="2"/></p>\n'
                     '<!-- <p>um parágrafo antigo</p> -->\n'
                     '<section id="sec10">\n  <h2>Seção dez</h2>\n  <p title="2 > 1">Marina sobe a torre.</p>\n</section>')
    chapter2 = xhtml("Dois", '<div class="poema" id="poema">\n\t<div>Verso primeiro da noite,</div>\n'
                     '\t<div>verso segundo do mar;</div>\n\t\t<div>verso terceiro da casa.</div>\n</div>\n'
                     '<div role="doc-pagebreak" aria-label="3"></div>\n'
                     '<dl id="termos">\n<dt>Farol</dt>\n<dd>Torre com luz.</dd>\n<dt>Ilha</dt>\n<dd>Terra no mar.</dd>\n</dl>')
    write_epub(out, "sumario-do-guia.epub", {
        "OEBPS/content.opf": package("2.0", chapters, guide=(
            '<guide><reference type="toc" title="Sumário" href="Text/sumario.xhtml"/></guide>\n')),
        "OEBPS/toc.ncx": ncx([("Um", "Text/cap1.xhtml"), ("Dois", "Text/cap2.xhtml")]),
        "OEBPS/Text/sumario.xhtml": toc,
        "OEBPS/Text/cap1.xhtml": chapter1,
        "OEBPS/Text/cap2.xhtml": chapter2,
    })


def ncx_without_guide(out):
    """An NCX and no guide: its entries lead to whole files and to ids on headings and divs."""
    chapters = [("c1", "cap1.xhtml", "application/xhtml+xml"), ("c2", "cap2.xhtml", "application/xhtml+xml")]
    write_epub(out, "ncx-sem-guia.epub", {
        "OEBPS/content.opf": package("2.0", chapters),
        "OEBPS/toc.ncx": ncx([("Começo", "cap1.xhtml"), ("Meio", "cap1.xhtml#meio"), ("Fim", "cap2.xhtml#fim")]),
        "OEBPS/cap1.xhtml": xhtml("Um", '<p>O começo da história.</p>\n<h3 id="meio">O meio</h3>\n<p>Depois do meio.</p>'),
        "OEBPS/cap2.xhtml": xhtml("Dois", '<p>Quase no fim.</p>\n<div id="fim"><p>O fim da história.</p></div>'),
    })


def mathml(out):
    """MathML without alt text: fractions, roots, sub- and superscripts in running text."""
    chapters = [("c1", "cap1.xhtml", "application/xhtml+xml")]
    formula = ('<math xmlns="http://www.w3.org/1998/Math/MathML"><mrow><msub><mi>y</mi><mi>i</mi></msub>'
               '<mo>=</mo><mfrac><mn>1</mn><msqrt><msup><mi>x</mi><mn>2</mn></msup></msqrt></mfrac></mrow></math>')
    write_epub(out, "mathml.epub", {
        "OEBPS/content.opf": package("3.0", chapters, extra_items=(
            '<item id="nav" href="nav.xhtml" media-type="application/xhtml+xml" properties="nav"/>')),
        "OEBPS/toc.ncx": ncx([("Fórmulas", "cap1.xhtml")]),
        "OEBPS/nav.xhtml": nav_document([("Fórmulas", "cap1.xhtml")]),
        "OEBPS/cap1.xhtml": xhtml("Fórmulas", f'<h1>Fórmulas</h1>\n<p>Para cada linha vale {formula} enquanto '
                                  'a soma cresce.</p>'),
    })


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    for make in (internal_entities, references, minified, svg_pages, right_to_left, japanese_names,
                 utf16_documents, utf16_package, without_ncx, ligatures, spaces_in_names, missing_package,
                 unreadable_spine, whole_file_contents, ncx_without_guide, mathml):
        make(out)


if __name__ == "__main__":
    main()
