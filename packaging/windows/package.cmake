# package.cmake: the Windows package, a zip to unpack into a game's folder:
# planscan.exe, PLANSCAN.CFG, the manual as text (PLANSCAN.TXT) and a short
# read-me (README.TXT), side by side. `cmake --build <build> --target package`
# (or the package preset) writes it into the build folder.
set(package_dir ${CMAKE_CURRENT_LIST_DIR})
set(manual_text ${CMAKE_BINARY_DIR}/package-files/PLANSCAN.TXT)
set(readme_text ${CMAKE_BINARY_DIR}/package-files/README.TXT)

# The manual is rendered where groff is found (Debian: groff-base); the text
# files get CR LF line ends, as Notepad and the game's own texts have them.
find_program(PLANSCAN_GROFF groff)
if(PLANSCAN_GROFF)
  add_custom_command(
    OUTPUT ${manual_text}
    COMMAND ${CMAKE_COMMAND} -DGROFF=${PLANSCAN_GROFF} -DINPUT=${PROJECT_SOURCE_DIR}/docs/planscan.1
      -DOUTPUT=${manual_text} -P ${package_dir}/dostext.cmake
    DEPENDS ${PROJECT_SOURCE_DIR}/docs/planscan.1 ${package_dir}/dostext.cmake
    COMMENT "Rendering the manual as PLANSCAN.TXT"
    VERBATIM)
  set(package_manual ${manual_text})
else()
  message(WARNING "groff was not found: the package is made without PLANSCAN.TXT")
  set(package_manual "")
endif()
add_custom_command(
  OUTPUT ${readme_text}
  COMMAND ${CMAKE_COMMAND} -DINPUT=${package_dir}/README.TXT -DOUTPUT=${readme_text}
    -P ${package_dir}/dostext.cmake
  DEPENDS ${package_dir}/README.TXT ${package_dir}/dostext.cmake
  VERBATIM)
add_custom_target(package-files ALL DEPENDS ${package_manual} ${readme_text})

install(TARGETS planscan RUNTIME DESTINATION .)
install(FILES ${PROJECT_SOURCE_DIR}/config/PLANSCAN.CFG ${package_manual} ${readme_text}
  DESTINATION .)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME planscan)
set(CPACK_PACKAGE_VENDOR "the PLANSCAN developers")
set(CPACK_PACKAGE_FILE_NAME planscan-${PROJECT_VERSION}-windows-x64)
# The files unpack into the folder chosen, not into one of their own.
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
set(CPACK_STRIP_FILES ON)
include(CPack)
