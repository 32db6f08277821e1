# embedconfig.cmake: turns the shipped configurations and colour files of
# every game (config/PLANSCAN.CFG and PLANSCAN.COL for Aliens of Gold,
# config/<game>/ for the others) into a C++ header of byte arrays, two a game,
# so that planscan-view has them when no file gives its own.
#
#   cmake -DCONFIG_DIR=<config> -DOUTPUT=<shippedconfig.h> -P embedconfig.cmake
include(${CMAKE_CURRENT_LIST_DIR}/bytearray.cmake)
foreach(name CONFIG_DIR OUTPUT)
  if(NOT DEFINED ${name})
    message(FATAL_ERROR "embedconfig.cmake: ${name} is not set")
  endif()
endforeach()

set(header "// Made by src/view/embedconfig.cmake from config/; do not edit.\n")
string(APPEND header "#ifndef PLANSCAN_SHIPPEDCONFIG_H\n#define PLANSCAN_SHIPPEDCONFIG_H\n")
foreach(part aogConfigText:PLANSCAN.CFG aogColourText:PLANSCAN.COL
    psConfigText:ps/PLANSCAN.CFG psColourText:ps/PLANSCAN.COL
    wolf3dConfigText:wolf3d/PLANSCAN.CFG wolf3dColourText:wolf3d/PLANSCAN.COL
    sodConfigText:sod/PLANSCAN.CFG sodColourText:sod/PLANSCAN.COL)
  string(REPLACE ":" ";" fields ${part})
  list(GET fields 0 symbol)
  list(GET fields 1 file)
  file(READ ${CONFIG_DIR}/${file} bytes HEX)
  if(bytes STREQUAL "")
    message(FATAL_ERROR "embedconfig.cmake: ${CONFIG_DIR}/${file} is empty")
  endif()
  append_byte_array(header ${symbol} ${file} "${bytes}")
endforeach()
string(APPEND header "#endif\n")

write_if_changed(${OUTPUT} "${header}")
