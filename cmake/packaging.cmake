# What `cmake --install` puts where, and the packages CPack builds from it:
# a Debian package from each Linux build, a zip from the Windows build; and
# for a static Linux build, a tarball of the program with its manual page,
# README.md and LICENSE (the target `tarball`). All land in build/.
set(ZEMBROVIK_MAINTAINER "The zembrovik developers <maintainers@users.noreply.c-seed-e92ac8b9.example>")

if(WIN32)
  install(TARGETS zembrovik RUNTIME DESTINATION .)
  install(FILES README.md LICENSE DESTINATION .)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME "${PROJECT_NAME}-${PROJECT_VERSION}-win64")
else()
  include(GNUInstallDirs)
  find_program(ZEMBROVIK_GZIP gzip REQUIRED)
  # The manual page and the changelog carry the version; both are gzipped
  # without a time stamp, as Debian asks.
  configure_file(doc/zembrovik.1.in zembrovik.1 @ONLY)
  configure_file(doc/changelog.in changelog @ONLY)
  file(READ LICENSE license_text)
  string(REGEX REPLACE "\n\n" "\n.\n" license_text "${license_text}")
  string(REGEX REPLACE "\n([^\n])" "\n \\1" license_text " ${license_text}")
  file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/copyright
    "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
    "Upstream-Name: zembrovik\n\n"
    "Files: *\n"
    "Copyright: 2026 The zembrovik developers\n"
    "License: Expat\n${license_text}")
  # README too, as Debian compresses documentation of more than 4 kB.
  configure_file(README.md README.md COPYONLY)
  foreach(document zembrovik.1 changelog README.md)
    add_custom_command(OUTPUT ${document}.gz
      COMMAND ${ZEMBROVIK_GZIP} -9nc ${document} > ${document}.gz
      DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/${document} VERBATIM)
  endforeach()
  add_custom_target(documents ALL DEPENDS zembrovik.1.gz changelog.gz README.md.gz)

  # The component `program` is what an install from source takes (make
  # install): the program and its manual page. The Debian package takes
  # every component, `debian` too: the documents as Debian lays them out,
  # its copyright file and changelog, and lintian's overrides.
  install(TARGETS zembrovik RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT program)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/zembrovik.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT program)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/README.md.gz ${CMAKE_CURRENT_BINARY_DIR}/copyright
    ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT debian)
  if(CMAKE_EXE_LINKER_FLAGS MATCHES "-static-pie")
    set(lintian_overrides cmake/lintian-overrides-static-pie)
  elseif(ZEMBROVIK_LINKED_STATICALLY)
    set(lintian_overrides cmake/lintian-overrides-static)
  else()
    set(lintian_overrides cmake/lintian-overrides)
  endif()
  install(FILES ${lintian_overrides} DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME zembrovik
    COMPONENT debian)

  # Debian's and the tarballs' names of each processor.
  set(processors x86_64 aarch64 armv7l i686)
  set(debian_architectures amd64 arm64 armhf i386)
  set(tarball_architectures x86_64 aarch64 armhf i686)
  list(FIND processors "${CMAKE_SYSTEM_PROCESSOR}" processor_index)
  if(processor_index EQUAL -1)
    message(FATAL_ERROR "No package architecture for the processor ${CMAKE_SYSTEM_PROCESSOR}.")
  endif()
  list(GET debian_architectures ${processor_index} debian_architecture)
  list(GET tarball_architectures ${processor_index} tarball_architecture)

  set(CPACK_GENERATOR DEB)
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${debian_architecture})
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${ZEMBROVIK_MAINTAINER}")
  set(CPACK_DEBIAN_PACKAGE_SECTION math)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  # A static program needs no library, so its package depends on none.
  if(NOT ZEMBROVIK_LINKED_STATICALLY)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
    # Without dpkg-shlibdeps CPack would make a package with no Depends.
    set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_SOURCE_DIR}/cmake/package_requirements.cmake)
  endif()

  if(ZEMBROVIK_LINKED_STATICALLY)
    # The program stripped as CPack strips the package's, the manual page
    # as it is (`man ./zembrovik.1` reads it), README.md and LICENSE, in one
    # folder; with fixed times, owners, modes and order, so that two builds
    # of one commit give the same bytes.
    set(tarball_folder "${PROJECT_NAME}-${PROJECT_VERSION}-${tarball_architecture}-linux")
    add_custom_target(tarball
      COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/cmake/make_tarball.sh ${CMAKE_SOURCE_DIR}/build ${tarball_folder}
        ${CMAKE_STRIP} $<TARGET_FILE:zembrovik> ${CMAKE_CURRENT_BINARY_DIR}/zembrovik.1
        ${CMAKE_CURRENT_SOURCE_DIR}/README.md ${CMAKE_CURRENT_SOURCE_DIR}/LICENSE
      VERBATIM)
    add_dependencies(tarball zembrovik)
  endif()
endif()

set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_VENDOR "The zembrovik developers")
set(CPACK_PACKAGE_CONTACT "${ZEMBROVIK_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "solver of the sum-and-product puzzle up to a limit")
set(CPACK_PACKAGE_DESCRIPTION
  "zembrovik asks for a limit, examines every odd candidate sum up to it (up\n"
  "to the limit + 1 when the limit is even) and writes each pair of whole\n"
  "numbers that the reasoning of the sum-and-product puzzle leaves, such as\n"
  "(4,13), to the results file Zembrovik.out in the current directory and to\n"
  "standard output. Any failed input or output step ends the run with a fixed\n"
  "failure report and exit status 1.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_CURRENT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_SOURCE_DIR}/build)
set(CPACK_STRIP_FILES ON)
include(CPack)
