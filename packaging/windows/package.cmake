# package.cmake: the Windows package, a zip to unpack into a game's folder:
# planscan.exe, planscan-view.exe, PLANSCAN.CFG, PLANSCAN.COL, the manuals
# as text (PLANSCAN.TXT, PLANSCAN-VIEW.TXT), a short read-me (README.TXT) and
# the licence with the notices of the libraries built in (LICENSE.TXT), side
# by side. `cmake --build <build> --target package` (or the package preset)
# writes it into the build folder.
set(package_dir ${CMAKE_CURRENT_LIST_DIR})
set(readme_text ${CMAKE_BINARY_DIR}/package-files/README.TXT)
set(license_text ${CMAKE_BINARY_DIR}/package-files/LICENSE.TXT)

# The manuals are rendered where groff is found (Debian: groff-base), from
# the pages with their version filled in (packaging/manpages.cmake). Every
# text file of the package, the configuration and the other files of
# PLANSCAN_DATA_FILES included, gets CR LF line ends, as Notepad and the
# game's own texts have them.
find_program(PLANSCAN_GROFF groff)
set(package_manuals "")
if(PLANSCAN_GROFF)
  foreach(page_file IN LISTS PLANSCAN_MAN_PAGES)
    get_filename_component(page ${page_file} NAME_WE)
    string(TOUPPER ${page} manual_name)
    set(manual_text ${CMAKE_BINARY_DIR}/package-files/${manual_name}.TXT)
    add_custom_command(
      OUTPUT ${manual_text}
      COMMAND ${CMAKE_COMMAND} -DGROFF=${PLANSCAN_GROFF} -DINPUT=${page_file}
        -DOUTPUT=${manual_text} -P ${package_dir}/dostext.cmake
      DEPENDS ${page_file} ${package_dir}/dostext.cmake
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
# zlib is linked statically and stb's and nlohmann-json's code compiled in:
# their notices go with the program, after its own licence.
add_custom_command(
  OUTPUT ${license_text}
  COMMAND ${CMAKE_COMMAND} -DINPUT=${PROJECT_SOURCE_DIR}/LICENSE -DAPPEND=${package_dir}/NOTICES.TXT
    -DOUTPUT=${license_text} -P ${package_dir}/dostext.cmake
  DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE ${package_dir}/NOTICES.TXT ${package_dir}/dostext.cmake
  VERBATIM)
set(package_data "")
foreach(data_file IN LISTS PLANSCAN_DATA_FILES)
  get_filename_component(name ${data_file} NAME)
  set(data_text ${CMAKE_BINARY_DIR}/package-files/${name})
  add_custom_command(
    OUTPUT ${data_text}
    COMMAND ${CMAKE_COMMAND} -DINPUT=${data_file} -DOUTPUT=${data_text} -P ${package_dir}/dostext.cmake
    DEPENDS ${data_file} ${package_dir}/dostext.cmake
    VERBATIM)
  list(APPEND package_data ${data_text})
endforeach()
# Each other game's configuration and colours (PLANSCAN.CFG, PLANSCAN.COL)
# go into a folder of the game's name beside the programs: wolf3d, sod, ps.
set(package_game_data "")
foreach(game IN LISTS PLANSCAN_GAME_DATA_FOLDERS)
  set(game_texts "")
  foreach(name PLANSCAN.CFG PLANSCAN.COL)
    set(data_file ${PROJECT_SOURCE_DIR}/config/${game}/${name})
    set(data_text ${CMAKE_BINARY_DIR}/package-files/${game}/${name})
    add_custom_command(
      OUTPUT ${data_text}
      COMMAND ${CMAKE_COMMAND} -DINPUT=${data_file} -DOUTPUT=${data_text} -P ${package_dir}/dostext.cmake
      DEPENDS ${data_file} ${package_dir}/dostext.cmake
      VERBATIM)
    list(APPEND game_texts ${data_text})
  endforeach()
  list(APPEND package_game_data ${game_texts})
  install(FILES ${game_texts} DESTINATION ${game})
endforeach()
add_custom_target(package-files ALL DEPENDS ${package_manuals} ${readme_text} ${license_text}
  ${package_data} ${package_game_data})

install(TARGETS planscan planscan-view RUNTIME DESTINATION .)
install(FILES ${package_data} ${package_manuals} ${readme_text} ${license_text} DESTINATION .)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME planscan)
set(CPACK_PACKAGE_VENDOR "the PLANSCAN developers")
set(CPACK_PACKAGE_FILE_NAME planscan-${PROJECT_VERSION}-windows-x64)
# The files unpack into the folder chosen, not into one of their own.
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
set(CPACK_STRIP_FILES ON)
include(CPack)
