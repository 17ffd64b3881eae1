# Writes help2man's include file for duskmarrow-character: the sections of
# TEMPLATE, with each subcommand's own --help in place of @SUBCOMMANDS@, so
# that the manual page says what the program says.
#   cmake -DTOOL=... -DSUBCOMMANDS="show;set" -DTEMPLATE=... -DOUTPUT=... -P cli_man_include.cmake
cmake_minimum_required(VERSION 3.25)
set(sections "")
foreach(sub IN LISTS SUBCOMMANDS)
  execute_process(COMMAND ${TOOL} ${sub} --help
                  OUTPUT_VARIABLE help RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${TOOL} ${sub} --help failed (${status})")
  endif()
  # Text as it stands: backslashes and a leading dot or quote are roff's own.
  string(REPLACE "\\" "\\e" help "${help}")
  string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" help "${help}")
  string(APPEND sections ".SS ${sub}\n.nf\n${help}.fi\n")
endforeach()
file(READ ${TEMPLATE} text)
string(REPLACE "@SUBCOMMANDS@" "${sections}" text "${text}")
file(WRITE ${OUTPUT} "${text}")
