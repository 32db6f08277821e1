# install.cmake: where `cmake --install` puts PLANSCAN on a Unix system, under
# the prefix fixed at configure time; the Debian package is made from these
# same rules (packaging/debian/cpack.cmake), with the prefix /usr.
#
#   bin/planscan, bin/planscan-view
#   share/man/man1/planscan.1.gz, planscan-view.1.gz
#   share/planscan/        every file of PLANSCAN_DATA_FILES
#   share/planscan/<game>/ PLANSCAN.CFG, PLANSCAN.COL of each other game
#   share/bash-completion/completions/planscan-view
#   share/doc/planscan/    README.md, changelog.gz, copyright

# The changelog is CHANGELOG.md in the format of a Debian changelog (the
# package is native: its changelog is the project's), by the package's
# maintainer.
set(PLANSCAN_MAINTAINER "PLANSCAN developers <planscan@example.org>")
set(changelog ${PROJECT_BINARY_DIR}/package-files/changelog)
add_custom_command(
  OUTPUT ${changelog}
  COMMAND ${CMAKE_COMMAND} -DINPUT=${PROJECT_SOURCE_DIR}/CHANGELOG.md -DOUTPUT=${changelog}
    -DVERSION=${PROJECT_VERSION} -DMAINTAINER=${PLANSCAN_MAINTAINER}
    -P ${PROJECT_SOURCE_DIR}/packaging/debian/changelog.cmake
  DEPENDS ${PROJECT_SOURCE_DIR}/CHANGELOG.md ${PROJECT_SOURCE_DIR}/packaging/debian/changelog.cmake
  VERBATIM)

# The man pages and the changelog are compressed as Debian wants them; gzip
# comes with every Unix system this is built on, and without it they are
# installed as they are.
find_program(PLANSCAN_GZIP gzip)
set(installed_docs ${PLANSCAN_MAN_PAGES} ${changelog})
if(PLANSCAN_GZIP)
  list(TRANSFORM installed_docs REPLACE "^.*/([^/]+)$" "${PROJECT_BINARY_DIR}/package-files/\\1.gz"
    OUTPUT_VARIABLE compressed_docs)
  foreach(file compressed IN ZIP_LISTS installed_docs compressed_docs)
    add_custom_command(
      OUTPUT ${compressed}
      COMMAND ${CMAKE_COMMAND} -DGZIP=${PLANSCAN_GZIP} -DINPUT=${file} -DOUTPUT=${compressed}
        -P ${PROJECT_SOURCE_DIR}/packaging/gzip.cmake
      DEPENDS ${file} ${PROJECT_SOURCE_DIR}/packaging/gzip.cmake
      VERBATIM)
  endforeach()
  set(installed_docs ${compressed_docs})
else()
  message(WARNING "gzip was not found: the man pages and the changelog are installed "
    "uncompressed")
endif()
add_custom_target(installed-docs ALL DEPENDS ${installed_docs})
list(POP_BACK installed_docs installed_changelog)
set(installed_man_pages ${installed_docs})

install(TARGETS planscan planscan-view RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${installed_man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PLANSCAN_DATA_FILES} DESTINATION ${CMAKE_INSTALL_DATADIR}/planscan)
foreach(game IN LISTS PLANSCAN_GAME_DATA_FOLDERS)
  install(FILES ${PROJECT_SOURCE_DIR}/config/${game}/PLANSCAN.CFG
    ${PROJECT_SOURCE_DIR}/config/${game}/PLANSCAN.COL
    DESTINATION ${CMAKE_INSTALL_DATADIR}/planscan/${game})
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/packaging/bash-completion/planscan-view
  DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${installed_changelog}
  ${PROJECT_SOURCE_DIR}/packaging/debian/copyright
  DESTINATION ${CMAKE_INSTALL_DOCDIR})
# What lintian is told to accept, and why, is in the file itself; only an
# install under /usr, where a package puts it, gets it.
if(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/debian/lintian-overrides
    DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME planscan)
endif()
