# The hardening that Debian's own packages are built with, as dpkg-buildflags gives it for this
# machine's release and architecture (fortified libc calls, stack protector, read-only
# relocations and immediate binding, and whatever else the release adds), on every build that
# is optimised and not instrumented: the package, the Install section's build and the test
# command's plain build alike, so that the package the tests make is the one a user gets.
#
# The build type keeps its own optimisation and debug information (-O and -g are left out), and
# the source folder's prefix map too, so that the flags are the same in every checkout.
# Without dpkg-buildflags (not a Debian system), or with LETTRINO_DEBIAN_BUILDFLAGS=OFF, nothing
# is added. DEB_BUILD_MAINT_OPTIONS from the environment is honoured; it defaults to
# hardening=+all, as bindnow is not among dpkg's defaults.
option(LETTRINO_DEBIAN_BUILDFLAGS "Build optimised builds with the hardening flags of dpkg-buildflags" ON)

# LETTRINO_DEBIAN_HARDENED says whether they were added, for the package test.
set(LETTRINO_DEBIAN_HARDENED OFF)
find_program(DPKG_BUILDFLAGS dpkg-buildflags)
string(TOUPPER "${CMAKE_BUILD_TYPE}" _build_type)
if(LETTRINO_DEBIAN_BUILDFLAGS AND DPKG_BUILDFLAGS AND NOT LETTRINO_SANITIZE AND NOT LETTRINO_FUZZ
   AND NOT _build_type STREQUAL "DEBUG")
  if(DEFINED ENV{DEB_BUILD_MAINT_OPTIONS})
    set(_maint_options "$ENV{DEB_BUILD_MAINT_OPTIONS}")
  else()
    set(_maint_options hardening=+all)
  endif()
  function(lettrino_dpkg_buildflags name out)
    execute_process(
      COMMAND ${CMAKE_COMMAND} -E env "DEB_BUILD_MAINT_OPTIONS=${_maint_options}" ${DPKG_BUILDFLAGS} --get ${name}
      OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    separate_arguments(flags UNIX_COMMAND "${flags}")
    list(FILTER flags EXCLUDE REGEX "^-(O.*|g.*|f(file|debug|macro)-prefix-map=.*)$")
    set(${out} ${flags} PARENT_SCOPE)
  endfunction()
  lettrino_dpkg_buildflags(CPPFLAGS _cppflags)
  lettrino_dpkg_buildflags(CXXFLAGS _cxxflags)
  lettrino_dpkg_buildflags(LDFLAGS _ldflags)
  add_compile_options(${_cppflags} ${_cxxflags})
  add_link_options(${_ldflags})
  set(LETTRINO_DEBIAN_HARDENED ON)
  message(STATUS "Debian's build flags: ${_cppflags} ${_cxxflags} ${_ldflags}")
endif()
