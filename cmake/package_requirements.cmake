# Read by CPack for each package it makes: a Debian package is only made
# when its library dependencies can be computed.
if(CPACK_GENERATOR STREQUAL "DEB")
  # Only an executable file counts, as in CPack's own search.
  cmake_policy(SET CMP0109 NEW)
  find_program(ZEMBROVIK_DPKG_SHLIBDEPS dpkg-shlibdeps)
  if(NOT ZEMBROVIK_DPKG_SHLIBDEPS)
    message(FATAL_ERROR "The Debian package needs dpkg-shlibdeps for its Depends: install dpkg-dev.")
  endif()
endif()
