# The own engine's diphone voice "br4" and the diphone list portug.dfn written from it, generated
# by the voice-data builder from eSpeak NG's Brazilian Portuguese voice into <data>/tarlatts/,
# beside the synthesizer library that plays it.
set(tts_voice_dir ${LIVRAUD_DATA_DIR}/tarlatts)
add_custom_command(
  OUTPUT ${tts_voice_dir}/br4 ${tts_voice_dir}/portug.dfn
  COMMAND ${CMAKE_COMMAND} -E make_directory ${tts_voice_dir}
  COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0 $<TARGET_FILE:gerarvoz> --mbrola ${tts_voice_dir}
  DEPENDS gerarvoz
  COMMENT "Voice br4 of the own engine and its diphone list")
add_custom_target(tts_voice ALL DEPENDS ${tts_voice_dir}/br4 ${tts_voice_dir}/portug.dfn)
add_dependencies(tts_data tts_voice)
