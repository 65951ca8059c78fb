# The own text-to-speech engine's language files: kept in UTF-8 in data/tts/, converted to the
# Windows-1252 the engine reads, into <data>/tarlatts/.
set(tts_data_dir ${LIVRAUD_DATA_DIR}/tarlatts)
set(tts_data_outputs)
foreach(name portug.nrl portug.abr portug.pro)
  add_custom_command(
    OUTPUT ${tts_data_dir}/${name}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${tts_data_dir}
    COMMAND iconv -f UTF-8 -t WINDOWS-1252 ${CMAKE_CURRENT_SOURCE_DIR}/tts/${name} -o ${tts_data_dir}/${name}
    DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tts/${name}
    COMMENT "Language file ${name}")
  list(APPEND tts_data_outputs ${tts_data_dir}/${name})
endforeach()
# The exceptions: the hand-written ones and those generated from the word list (excecoes.sh).
add_custom_command(
  OUTPUT ${tts_data_dir}/portug.exc
  COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
          bash ${CMAKE_CURRENT_SOURCE_DIR}/tts/excecoes.sh $<TARGET_FILE:gerarexcecoes> ${tts_data_dir}/portug.nrl
          ${CMAKE_CURRENT_SOURCE_DIR}/tts/portug.exc /usr/share/dict/brazilian ${tts_data_dir}/portug.exc
  DEPENDS gerarexcecoes ${tts_data_dir}/portug.nrl ${CMAKE_CURRENT_SOURCE_DIR}/tts/portug.exc
          ${CMAKE_CURRENT_SOURCE_DIR}/tts/excecoes.sh
  COMMENT "Language file portug.exc")
list(APPEND tts_data_outputs ${tts_data_dir}/portug.exc)
add_custom_target(tts_data ALL DEPENDS ${tts_data_outputs})
if(TARGET tarla)
  add_dependencies(tarla tts_data)
endif()
