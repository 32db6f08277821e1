# package.cmake: the Windows package, a zip to unpack into a game's folder:
# planscan.exe, planscan-view.exe, PLANSCAN.CFG, the manuals as text
# (PLANSCAN.TXT, PLANSCAN-VIEW.TXT) and a short read-me (README.TXT), side by
# side. `cmake --build <build> --target package` (or the package preset)
# writes it into the build folder.
set(package_dir ${CMAKE_CURRENT_LIST_DIR})
set(readme_text ${CMAKE_BINARY_DIR}/package-files/README.TXT)

# The manuals are rendered where groff is found (Debian: groff-base); the
# text files get CR LF line ends, as Notepad and the game's own texts have
# them.
find_program(PLANSCAN_GROFF groff)
set(package_manuals "")
if(PLANSCAN_GROFF)
  foreach(page IN ITEMS planscan planscan-view)
    string(TOUPPER ${page} manual_name)
    set(manual_text ${CMAKE_BINARY_DIR}/package-files/${manual_name}.TXT)
    add_custom_command(
      OUTPUT ${manual_text}
      COMMAND ${CMAKE_COMMAND} -DGROFF=${PLANSCAN_GROFF} -DINPUT=${PROJECT_SOURCE_DIR}/docs/${page}.1
        -DOUTPUT=${manual_text} -P ${package_dir}/dostext.cmake
      DEPENDS ${PROJECT_SOURCE_DIR}/docs/${page}.1 ${package_dir}/dostext.cmake
      COMMENT "Rendering the manual of ${page} as ${manual_name}.TXT"
      VERBATIM)
    list(APPEND package_manuals ${manual_text})
  endforeach()
else()
  message(WARNING "groff was not found: the package is made without PLANSCAN.TXT and "
    "PLANSCAN-VIEW.TXT")
endif()
add_custom_command(
  OUTPUT ${readme_text}
  COMMAND ${CMAKE_COMMAND} -DINPUT=${package_dir}/README.TXT -DOUTPUT=${readme_text}
    -P ${package_dir}/dostext.cmake
  DEPENDS ${package_dir}/README.TXT ${package_dir}/dostext.cmake
  VERBATIM)
add_custom_target(package-files ALL DEPENDS ${package_manuals} ${readme_text})

install(TARGETS planscan planscan-view RUNTIME DESTINATION .)
install(FILES ${PROJECT_SOURCE_DIR}/config/PLANSCAN.CFG ${PROJECT_SOURCE_DIR}/config/PLANSCAN.COL
  ${package_manuals} ${readme_text}
  DESTINATION .)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME planscan)
set(CPACK_PACKAGE_VENDOR "the PLANSCAN developers")
set(CPACK_PACKAGE_FILE_NAME planscan-${PROJECT_VERSION}-windows-x64)
# The files unpack into the folder chosen, not into one of their own.
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
set(CPACK_STRIP_FILES ON)
include(CPack)
