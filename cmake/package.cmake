# The Debian package, made by `cpack -G DEB` from the install rules: livraud_<version>_<arch>.deb.
# Its dependencies are the shared libraries the installed programs link (found by dpkg-shlibdeps,
# see package_dependencies.cmake), the libraries loaded with dlopen, which dpkg-shlibdeps cannot
# see (ICU when a book needs Unicode folding, ALSA when a sound device is opened, eSpeak NG and
# Speech Dispatcher when a voice speaks through them), and the program livraud starts: xdg-open
# for documents and addresses.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME livraud)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(LIVRAUD_MAINTAINER "LIVRAUD <livraud@example.org>" CACHE STRING "Maintainer of the Debian package")
set(CPACK_PACKAGE_CONTACT ${LIVRAUD_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "talking EPUB to text converter / conversor falante de EPUB em texto")
set(CPACK_PACKAGE_DESCRIPTION [=[
livraud converts an EPUB e-book into a plain-text file while it talks:
every prompt is spoken in Brazilian Portuguese and shown on an 80 x 25
text screen in the terminal, every answer is typed, and any key silences
speech at once. It is made for blind and low-vision readers. Called with
the book (and the output file) it runs from scripts, with no terminal
and no sound card.

The package also holds tarla, which prepares Portuguese text for speech
on the command line (normalised text, intonation, phonemes, MBROLA
input), and xmlpartes, which lists the parts of an XML document.

livraud converte um livro digital EPUB em um arquivo de texto simples
enquanto fala: cada pergunta é falada em português do Brasil e mostrada
numa tela de texto de 80 x 25 no terminal, cada resposta é digitada, e
qualquer tecla cala a fala na hora. É feito para leitores cegos e com
baixa visão. Chamado com o livro (e o arquivo de saída), funciona em
scripts, sem terminal e sem placa de som.

O pacote traz também o tarla, que prepara texto em português para a fala
na linha de comando (texto normalizado, entonação, fonemas, entrada
MBROLA), e o xmlpartes, que lista as partes de um documento XML.]=])
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION text)
# Braille displays are reached through BRLTTY, loaded only when it is there.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS brltty)
pkg_check_modules(ICU_RUNTIME REQUIRED icu-uc)
string(REGEX MATCH "^[0-9]+" icu_major "${ICU_RUNTIME_VERSION}")
# The package holding each library platform/ loads by its SONAME.
set(loaded_packages)
foreach(soname ${LIVRAUD_LOADED_LIBRARIES})
  execute_process(COMMAND dpkg-query -S "*/${soname}"
    OUTPUT_VARIABLE owner RESULT_VARIABLE status ERROR_QUIET)
  if(status EQUAL 0 AND owner MATCHES "^([^:,]+)")
    string(APPEND loaded_packages ", ${CMAKE_MATCH_1}")
  else()
    message(WARNING "No installed package holds ${soname}: the Debian package will not depend on it")
  endif()
endforeach()
set(CPACK_LIVRAUD_UNSEEN_DEPENDS "libicu${icu_major}${loaded_packages}, xdg-utils")
set(CPACK_LIVRAUD_BINARY_FOLDERS ${LIVRAUD_PROGRAM_FOLDERS} ${LIVRAUD_LIBRARY_FOLDERS})
set(CPACK_LIVRAUD_LIBRARY_FOLDERS ${LIVRAUD_LIBRARY_FOLDERS})
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/package_dependencies.cmake)
set(CPACK_STRIP_FILES ON)
include(CPack)
