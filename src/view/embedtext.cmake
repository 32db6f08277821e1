# embedtext.cmake: turns a data file into a C++ header holding its bytes as
# one array, so that the program carries the file as it was built.
#
#   cmake -DINPUT=<file> -DOUTPUT=<header.h> -DSYMBOL=<name> -P embedtext.cmake
include(${CMAKE_CURRENT_LIST_DIR}/bytearray.cmake)
foreach(name INPUT OUTPUT SYMBOL)
  if(NOT DEFINED ${name})
    message(FATAL_ERROR "embedtext.cmake: ${name} is not set")
  endif()
endforeach()

get_filename_component(file ${INPUT} NAME)
get_filename_component(header_name ${OUTPUT} NAME_WE)
string(TOUPPER "PLANSCAN_${header_name}_H" guard)
file(READ ${INPUT} bytes HEX)
set(header "// Made by src/view/embedtext.cmake from ${file}; do not edit.\n")
string(APPEND header "#ifndef ${guard}\n#define ${guard}\n")
append_byte_array(header ${SYMBOL} ${file} "${bytes}")
string(APPEND header "#endif\n")

write_if_changed(${OUTPUT} "${header}")
