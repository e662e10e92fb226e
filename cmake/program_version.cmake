# Writes the header that names the program's version and the commit it was built from.
# Run at every build (cmake -P) so the commit follows the checkout; the header is rewritten
# only when its text changes, so nothing rebuilds for nothing. A build outside a git checkout
# (a source package) names the commit "unknown".
#
# In: SOURCE_DIR, OUTPUT, VERSION.
execute_process(
  COMMAND git -C "${SOURCE_DIR}" rev-parse --short=12 HEAD
  OUTPUT_VARIABLE commit OUTPUT_STRIP_TRAILING_WHITESPACE
  RESULT_VARIABLE failed ERROR_QUIET)
if(failed OR commit STREQUAL "")
  set(commit "unknown")
endif()
set(text "#pragma once\n// Written by cmake/program_version.cmake at build time.\n#define CHIPFALL_VERSION \"${VERSION}\"\n#define CHIPFALL_COMMIT \"${commit}\"\n")
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" old)
else()
  set(old "")
endif()
if(NOT old STREQUAL text)
  file(WRITE "${OUTPUT}" "${text}")
endif()
