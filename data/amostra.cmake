# The sample book: data/amostra/ packed into ${LIVRAUD_DATA_DIR}/livraud/amostra.epub with the
# "mimetype" entry first and stored, as readers of the format expect.
find_program(LIVRAUD_ZIP zip REQUIRED)
set(amostra_source ${CMAKE_CURRENT_LIST_DIR}/amostra)
set(amostra_book ${LIVRAUD_DATA_DIR}/livraud/amostra.epub)
file(GLOB_RECURSE amostra_files CONFIGURE_DEPENDS ${amostra_source}/*)
add_custom_command(
  OUTPUT ${amostra_book}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${LIVRAUD_DATA_DIR}/livraud
  COMMAND ${CMAKE_COMMAND} -E rm -f ${amostra_book}
  COMMAND ${LIVRAUD_ZIP} -q -X -0 ${amostra_book} mimetype
  COMMAND ${LIVRAUD_ZIP} -q -X -9 -r ${amostra_book} META-INF OEBPS
  WORKING_DIRECTORY ${amostra_source}
  DEPENDS ${amostra_files}
  COMMENT "Packing the sample book")
add_custom_target(amostra_book ALL DEPENDS ${amostra_book})
