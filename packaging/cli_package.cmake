# The headless tool's manual page: help2man on its --help and --version, with
# an include file that holds each subcommand's own --help (generated at build
# time, so it cannot drift), the exit statuses and examples.
set(cli_subcommands show set export import diff backups restore)
set(cli_man_include ${CMAKE_CURRENT_BINARY_DIR}/duskmarrow-character.h2m)
set(cli_man_page ${CMAKE_CURRENT_BINARY_DIR}/duskmarrow-character.1)
add_custom_command(
  OUTPUT ${cli_man_include}
  COMMAND ${CMAKE_COMMAND} -DTOOL=$<TARGET_FILE:duskmarrow-character>
          "-DSUBCOMMANDS=${cli_subcommands}"
          -DTEMPLATE=${CMAKE_CURRENT_SOURCE_DIR}/duskmarrow-character.h2m
          -DOUTPUT=${cli_man_include} -P ${CMAKE_CURRENT_SOURCE_DIR}/cli_man_include.cmake
  DEPENDS duskmarrow-character ${CMAKE_CURRENT_SOURCE_DIR}/duskmarrow-character.h2m
          ${CMAKE_CURRENT_SOURCE_DIR}/cli_man_include.cmake
  VERBATIM)
add_custom_command(
  OUTPUT ${cli_man_page}.gz
  COMMAND ${HELP2MAN} --no-info --section=1 --include=${cli_man_include}
          --name "show and change Duskmarrow character save files from the command line"
          --output=${cli_man_page} $<TARGET_FILE:duskmarrow-character>
  COMMAND ${GZIP} -9nf ${cli_man_page}
  DEPENDS duskmarrow-character ${cli_man_include}
  VERBATIM)
install(FILES ${cli_man_page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
