# The own text-to-speech engine's language files: kept in UTF-8 in data/tts/, converted to the
# Windows-1252 the engine reads, into <data>/tarlatts/.
set(tts_data_dir ${LIVRAUD_DATA_DIR}/tarlatts)
set(tts_data_outputs)
foreach(name portug.nrl portug.exc portug.abr portug.pro)
  add_custom_command(
    OUTPUT ${tts_data_dir}/${name}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${tts_data_dir}
    COMMAND iconv -f UTF-8 -t WINDOWS-1252 ${CMAKE_CURRENT_SOURCE_DIR}/tts/${name} -o ${tts_data_dir}/${name}
    DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tts/${name}
    COMMENT "Language file ${name}")
  list(APPEND tts_data_outputs ${tts_data_dir}/${name})
endforeach()
add_custom_target(tts_data ALL DEPENDS ${tts_data_outputs})
if(TARGET tarla)
  add_dependencies(tarla tts_data)
endif()
