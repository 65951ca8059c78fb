# The Debian package, made by `cpack -G DEB` from the install rules: livraud_<version>_<arch>.deb.
# It depends on the shared libraries the installed programs link (found by dpkg-shlibdeps, see
# package_dependencies.cmake); the libraries loaded with dlopen, which dpkg-shlibdeps cannot see,
# and the programs livraud starts are named below by how often they serve.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME livraud)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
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
pkg_check_modules(ICU_RUNTIME REQUIRED icu-uc)
string(REGEX MATCH "^[0-9]+" icu_major "${ICU_RUNTIME_VERSION}")
# livraud_loaded_package(PREFIX OUT): the package holding the library platform/ loads by a SONAME
# beginning with PREFIX.
function(livraud_loaded_package prefix out)
  foreach(soname ${LIVRAUD_LOADED_LIBRARIES})
    if(soname MATCHES "^${prefix}")
      execute_process(COMMAND dpkg-query -S "*/${soname}"
        OUTPUT_VARIABLE owner RESULT_VARIABLE status ERROR_QUIET)
      if(status EQUAL 0 AND owner MATCHES "^([^:,]+)")
        set(${out} ${CMAKE_MATCH_1} PARENT_SCOPE)
        return()
      endif()
    endif()
  endforeach()
  message(FATAL_ERROR "No installed package holds the library ${prefix}*, which the programs load")
endfunction()
livraud_loaded_package(libasound alsa_package)
livraud_loaded_package(libespeak-ng espeak_package)
livraud_loaded_package(libspeechd speechd_package)
livraud_loaded_package(libavformat avformat_package)
livraud_loaded_package(libavcodec avcodec_package)
# Sound is opened on every interactive run. ICU folds the letters of
# a book's text and man-db shows the manual pages, which most users want. The rest serves only
# when a setting asks for it: eSpeak NG or Speech Dispatcher (with its daemon) as the voice,
# BRLTTY for a Braille display (BrlAPI comes with it), xdg-open for documents and addresses,
# FFmpeg's libraries for the M4B audiobook.
set(CPACK_LIVRAUD_UNSEEN_DEPENDS "${alsa_package}")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libicu${icu_major}, man-db")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS
  "${espeak_package}, ${speechd_package}, speech-dispatcher, speech-dispatcher-espeak-ng, brltty, xdg-utils, ${avformat_package}, ${avcodec_package}")
set(CPACK_LIVRAUD_BINARY_FOLDERS ${LIVRAUD_PROGRAM_FOLDERS} ${LIVRAUD_LIBRARY_FOLDERS})
set(CPACK_LIVRAUD_LIBRARY_FOLDERS ${LIVRAUD_LIBRARY_FOLDERS})
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/package_dependencies.cmake)
set(CPACK_STRIP_FILES ON)
include(CPack)
