# The headless tool's manual page: help2man on its --help and --version, with
# the include file that writes out each subcommand, the preset files, the exit
# statuses, the environment and examples (tests/cli run every example).
set(cli_man_include ${CMAKE_CURRENT_SOURCE_DIR}/duskmarrow-character.h2m)
set(cli_man_page ${CMAKE_CURRENT_BINARY_DIR}/duskmarrow-character.1)
add_custom_command(
  OUTPUT ${cli_man_page}.gz
  COMMAND ${HELP2MAN} --no-info --section=1 --include=${cli_man_include}
          --name "show and change Duskmarrow character save files from the command line"
          --output=${cli_man_page} $<TARGET_FILE:duskmarrow-character>
  COMMAND ${GZIP} -9nf ${cli_man_page}
  DEPENDS duskmarrow-character ${cli_man_include}
  VERBATIM)
install(FILES ${cli_man_page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
