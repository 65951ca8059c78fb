# Run by cpack once the package's files are staged: the package depends on what dpkg-shlibdeps
# finds for the staged programs and libraries, then on the programs livraud starts. Only the
# folders holding programs and libraries are searched for ELF files; CPack's own search runs
# `file` on each of the hundreds of staged recordings.
set(staged "${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
set(binaries)
foreach(folder ${CPACK_LIVRAUD_BINARY_FOLDERS})
  file(GLOB candidates LIST_DIRECTORIES false "${staged}/${folder}/*")
  foreach(candidate ${candidates})
    file(READ "${candidate}" magic LIMIT 4 HEX)
    if(magic STREQUAL "7f454c46")
      list(APPEND binaries "${candidate}")
    endif()
  endforeach()
endforeach()
if(NOT binaries)
  message(FATAL_ERROR "No programs staged in ${staged}")
endif()

# dpkg-shlibdeps wants to run beside a debian/control file.
set(work "${CPACK_TOPLEVEL_DIRECTORY}/shlibdeps")
file(MAKE_DIRECTORY "${work}/debian")
file(WRITE "${work}/debian/control" "")
set(private_folders)
foreach(folder ${CPACK_LIVRAUD_LIBRARY_FOLDERS})
  list(APPEND private_folders "-l${staged}/${folder}")
endforeach()
execute_process(
  COMMAND dpkg-shlibdeps --ignore-missing-info ${private_folders} -O ${binaries}
  WORKING_DIRECTORY "${work}"
  OUTPUT_VARIABLE shlibdeps_output
  ERROR_VARIABLE shlibdeps_errors
  RESULT_VARIABLE shlibdeps_status)
file(REMOVE_RECURSE "${work}")
if(NOT shlibdeps_status EQUAL 0 OR NOT shlibdeps_output MATCHES "shlibs:Depends=([^\n]*)")
  message(FATAL_ERROR "dpkg-shlibdeps failed: ${shlibdeps_errors}")
endif()
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${CMAKE_MATCH_1}, ${CPACK_LIVRAUD_UNSEEN_DEPENDS}")
