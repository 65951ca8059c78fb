# What `cmake --install` puts under the prefix. The installed tree has the build tree's layout
# (bin/, share/audira/), so the programs find their data from their own folder there too:
# - every program and shared library the project builds, each into the folder it is built in,
#   except the test programs, the benchmarks and the tools that only serve the build;
# - the suite data, the manual pages and a commented example settings file.
set(LIVRAUD_BUILD_ONLY_PROGRAMS gerarvoz gerarexcecoes)
set(LIVRAUD_UNINSTALLED_FOLDERS tests bench)

# Every target defined in FOLDER and the source folders below it, the uninstalled ones left out.
function(livraud_targets_under folder out)
  get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(children DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
  foreach(child ${children})
    file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${child})
    if(NOT relative IN_LIST LIVRAUD_UNINSTALLED_FOLDERS)
      livraud_targets_under(${child} more)
      list(APPEND targets ${more})
    endif()
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# The folder of the build tree a target is written to, relative to the build tree.
function(livraud_output_folder target kind out)
  get_target_property(folder ${target} ${kind}_OUTPUT_DIRECTORY)
  file(RELATIVE_PATH relative ${CMAKE_BINARY_DIR} ${folder})
  set(${out} ${relative} PARENT_SCOPE)
endfunction()

# The folders (relative to the prefix) that receive programs and shared libraries.
set(LIVRAUD_PROGRAM_FOLDERS)
set(LIVRAUD_LIBRARY_FOLDERS)
set(installed_programs)
livraud_targets_under(${PROJECT_SOURCE_DIR} livraud_targets)
foreach(target ${livraud_targets})
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "EXECUTABLE" AND NOT target IN_LIST LIVRAUD_BUILD_ONLY_PROGRAMS)
    livraud_output_folder(${target} RUNTIME destination)
    install(TARGETS ${target} RUNTIME DESTINATION ${destination})
    list(APPEND installed_programs ${target})
    list(APPEND LIVRAUD_PROGRAM_FOLDERS ${destination})
  elseif(type STREQUAL "SHARED_LIBRARY" OR type STREQUAL "MODULE_LIBRARY")
    livraud_output_folder(${target} LIBRARY destination)
    install(TARGETS ${target} LIBRARY DESTINATION ${destination})
    list(APPEND LIVRAUD_LIBRARY_FOLDERS ${destination})
  endif()
endforeach()
list(REMOVE_DUPLICATES LIVRAUD_PROGRAM_FOLDERS)
list(REMOVE_DUPLICATES LIVRAUD_LIBRARY_FOLDERS)

# An installed program that links an installed library finds it from its own folder. The build
# tree has the same layout, so the program is built with that search path too: a build path padded
# for the install would hold empty entries, which the loader reads as the current folder. Programs
# that link none get no search path, so that every library they load is looked for where the
# system keeps it.
foreach(target ${installed_programs})
  livraud_output_folder(${target} RUNTIME program_folder)
  get_target_property(linked ${target} LINK_LIBRARIES)
  set(search_path)
  foreach(library ${linked})
    if(TARGET ${library})
      get_target_property(type ${library} TYPE)
      if(type STREQUAL "SHARED_LIBRARY")
        livraud_output_folder(${library} LIBRARY library_folder)
        file(RELATIVE_PATH relative /${program_folder} /${library_folder})
        list(APPEND search_path "$ORIGIN/${relative}")
      endif()
    endif()
  endforeach()
  if(search_path)
    set_target_properties(${target} PROPERTIES INSTALL_RPATH "${search_path}" BUILD_WITH_INSTALL_RPATH ON)
  endif()
endforeach()

# The suite data. Of the sample book's folder only the book: a run on it writes its text beside it.
install(DIRECTORY ${LIVRAUD_DATA_DIR}/ DESTINATION share/audira
  PATTERN .gerarvoz EXCLUDE
  PATTERN "*.so" EXCLUDE
  REGEX "/audira/livraud(/.*)?$" EXCLUDE)
install(FILES ${LIVRAUD_DATA_DIR}/livraud/amostra.epub DESTINATION share/audira/livraud)

# Manual pages, with the version filled in and compressed as the platform keeps them, into
# share/man/man1 of the build tree.
find_program(LIVRAUD_GZIP gzip REQUIRED)
file(GLOB manual_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/docs/man/*.1)
set(manual_folder ${CMAKE_BINARY_DIR}/share/man/man1)
set(manual_pages)
foreach(source ${manual_sources})
  get_filename_component(name ${source} NAME)
  set(versioned ${CMAKE_BINARY_DIR}/CMakeFiles/man/${name})
  configure_file(${source} ${versioned} @ONLY)
  add_custom_command(
    OUTPUT ${manual_folder}/${name}.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${versioned} ${manual_folder}/${name}
    COMMAND ${LIVRAUD_GZIP} -9 -n -f ${manual_folder}/${name}
    DEPENDS ${versioned}
    COMMENT "Manual page ${name}"
    VERBATIM)
  list(APPEND manual_pages ${manual_folder}/${name}.gz)
endforeach()
add_custom_target(manual_pages ALL DEPENDS ${manual_pages})
install(FILES ${manual_pages} DESTINATION share/man/man1)

# The example settings file, also beside the build tree's programs, where `livraud --help` names it.
set(settings_example ${CMAKE_BINARY_DIR}/share/doc/livraud/Audira.ini)
configure_file(${PROJECT_SOURCE_DIR}/docs/examples/Audira.ini ${settings_example} COPYONLY)
install(FILES ${settings_example} DESTINATION share/doc/livraud)

# The licence and the changelog, as Debian keeps them for every package.
set(LIVRAUD_MAINTAINER "LIVRAUD <livraud@example.org>" CACHE STRING "Maintainer of the Debian package")
set(package_doc_folder ${CMAKE_BINARY_DIR}/share/doc/livraud)
configure_file(${CMAKE_CURRENT_LIST_DIR}/debian/copyright ${package_doc_folder}/copyright @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/debian/changelog ${CMAKE_BINARY_DIR}/CMakeFiles/changelog @ONLY)
add_custom_command(
  OUTPUT ${package_doc_folder}/changelog.gz
  COMMAND ${LIVRAUD_GZIP} -9 -n -c ${CMAKE_BINARY_DIR}/CMakeFiles/changelog > ${package_doc_folder}/changelog.gz
  DEPENDS ${CMAKE_BINARY_DIR}/CMakeFiles/changelog
  COMMENT "Changelog"
  VERBATIM)
add_custom_target(changelog ALL DEPENDS ${package_doc_folder}/changelog.gz)
install(FILES ${package_doc_folder}/copyright ${package_doc_folder}/changelog.gz DESTINATION share/doc/livraud)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/debian/lintian-overrides DESTINATION share/lintian/overrides
  RENAME livraud)
