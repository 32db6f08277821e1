# run-demo.cmake: lists the demo episode as a player would list a game:
# PLANSCAN run in a folder that holds the game files and PLANSCAN.CFG, all
# levels as symbolic maps with the count table and the legend. Standard
# input is empty, so a run that stopped to ask would end at once.
#
#   cmake -DPLANSCAN=<program> -DGAME_DIR=<demo-game> -DCONFIG=<PLANSCAN.CFG>
#         -DOUTPUT_DIR=<demo-output> [-DLAUNCHER=<command>] -P run-demo.cmake
#
# LAUNCHER, words separated by "|", runs a program built for another system
# (Wine for planscan.exe); NONE when this machine has none.
foreach(name PLANSCAN GAME_DIR CONFIG OUTPUT_DIR)
  if(NOT DEFINED ${name})
    message(FATAL_ERROR "run-demo.cmake: ${name} is not set")
  endif()
endforeach()

# A fresh folder, so no file of an earlier run is left to mislead.
file(REMOVE_RECURSE ${OUTPUT_DIR})
file(MAKE_DIRECTORY ${OUTPUT_DIR})
file(COPY ${GAME_DIR}/MAPHEAD.BS3 ${GAME_DIR}/GAMEMAPS.BS3 ${CONFIG} DESTINATION ${OUTPUT_DIR})
set(no_input ${OUTPUT_DIR}/../demo-no-input)
file(WRITE ${no_input} "")

string(REPLACE "|" ";" launcher "${LAUNCHER}")
if(launcher STREQUAL "NONE")
  message(FATAL_ERROR "${PLANSCAN} was built for another system and nothing here runs it "
    "(for Windows programs: install Wine and configure anew)")
endif()

execute_process(
  COMMAND ${launcher} ${PLANSCAN} /G1 /L* /T1 /C
  WORKING_DIRECTORY ${OUTPUT_DIR}
  INPUT_FILE ${no_input}
  RESULT_VARIABLE status)
file(REMOVE ${no_input})
if(NOT status EQUAL 0)
  message(FATAL_ERROR "planscan ended with status ${status}")
endif()
message(STATUS "The demo's map files, count table and legend are in ${OUTPUT_DIR}")
