# The project's version, as the programs print it for --version.
set(version_definition "LIVRAUD_VERSION=\"${PROJECT_VERSION}\"")
set_property(SOURCE ${PROJECT_SOURCE_DIR}/book/command_line.cpp TARGET_DIRECTORY lv_book
  APPEND PROPERTY COMPILE_DEFINITIONS ${version_definition})
set_property(SOURCE ${PROJECT_SOURCE_DIR}/tts/tarla_main.cpp TARGET_DIRECTORY tarla
  APPEND PROPERTY COMPILE_DEFINITIONS ${version_definition})
set_property(SOURCE ${PROJECT_SOURCE_DIR}/talking/daisy_book.cpp TARGET_DIRECTORY lv_talking
  APPEND PROPERTY COMPILE_DEFINITIONS ${version_definition})
