# embedtext.cmake: turns a data file into a C++ header holding its bytes as
# one array, so that the program carries the file as it was built.
#
#   cmake -DINPUT=<file> -DOUTPUT=<header.h> -DSYMBOL=<name> -P embedtext.cmake
foreach(name INPUT OUTPUT SYMBOL)
  if(NOT DEFINED ${name})
    message(FATAL_ERROR "embedtext.cmake: ${name} is not set")
  endif()
endforeach()

get_filename_component(file ${INPUT} NAME)
get_filename_component(header_name ${OUTPUT} NAME_WE)
string(TOUPPER "PLANSCAN_${header_name}_H" guard)
file(READ ${INPUT} bytes HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${bytes}")
string(REGEX REPLACE "(('[^']*',){24})" "\\1\n" bytes "${bytes}")
set(header "// Made by src/view/embedtext.cmake from ${file}; do not edit.\n")
string(APPEND header "#ifndef ${guard}\n#define ${guard}\n")
string(APPEND header "// ${file}, without a closing NUL\ninline constexpr char ${SYMBOL}[] = {\n${bytes}};\n")
string(APPEND header "#endif\n")

# Rewritten only when it changes, so an unchanged file rebuilds nothing.
if(EXISTS ${OUTPUT})
  file(READ ${OUTPUT} old)
  if(old STREQUAL header)
    return()
  endif()
endif()
file(WRITE ${OUTPUT} "${header}")
