# Writes the help2man include file for the manual page: packaging/chipfall.h2m followed by a
# COMMANDS section with every command's own --help text, as the program prints it.
#
# cmake -DCHIPFALL=path/to/chipfall -DSTATIC=packaging/chipfall.h2m -DOUT=chipfall-man.h2m -P ...
file(READ "${STATIC}" text)
string(APPEND text "\n[COMMANDS]\n")
foreach(command play run sim check-levels shot)
  execute_process(COMMAND "${CHIPFALL}" ${command} --help OUTPUT_VARIABLE help RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "chipfall ${command} --help failed: ${failed}")
  endif()
  # Plain text into roff: backslashes and dashes escaped, no line read as a request.
  string(REPLACE "\\" "\\e" help "${help}")
  string(REPLACE "-" "\\-" help "${help}")
  string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" help "${help}")
  string(APPEND text ".SS \"chipfall ${command}\"\n.nf\n${help}.fi\n")
endforeach()
file(WRITE "${OUT}" "${text}")
