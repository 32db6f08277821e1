# embed.cmake: turns the page template (page.html, page.css and the script
# files page.html names) into a C++ header of three byte arrays, so that the
# program carries its page. The script files are joined, in the order of
# page.html's <script src> lines, into one script of one scope; those lines
# become the one line the program replaces with it.
#
#   cmake -DPAGE_DIR=<src/view/page> -DOUTPUT=<pagetemplate.h> [-DSCRIPT=<page.js>] -P embed.cmake
# With SCRIPT, the joined script is written there too (for the benchmark).
include(${CMAKE_CURRENT_LIST_DIR}/bytearray.cmake)
foreach(name PAGE_DIR OUTPUT)
  if(NOT DEFINED ${name})
    message(FATAL_ERROR "embed.cmake: ${name} is not set")
  endif()
endforeach()

file(READ ${PAGE_DIR}/page.html html)
file(READ ${PAGE_DIR}/page.css style)

# The script files, in the page's order; every script file of the folder is
# one of them.
set(script_line_pattern "<script src=\"([a-z]+)\\.js\"></script>\n")
string(REGEX MATCHALL "${script_line_pattern}" script_lines "${html}")
set(script_names "")
foreach(line IN LISTS script_lines)
  string(REGEX REPLACE "${script_line_pattern}" "\\1.js" name "${line}")
  list(APPEND script_names ${name})
endforeach()
if(NOT script_names)
  message(FATAL_ERROR "embed.cmake: page.html names no script file")
endif()
file(GLOB present RELATIVE ${PAGE_DIR} ${PAGE_DIR}/*.js)
foreach(name IN LISTS present)
  list(FIND script_names ${name} named)
  if(named EQUAL -1)
    message(FATAL_ERROR "embed.cmake: page.html does not name the script file ${name}")
  endif()
endforeach()
list(JOIN script_names ", " joined_names)
set(script "// The page's script, joined from ${joined_names} (src/view/page).\n'use strict';\n(function () {\n")
foreach(name IN LISTS script_names)
  file(READ ${PAGE_DIR}/${name} part)
  string(APPEND script "\n${part}")
endforeach()
string(APPEND script "})();\n")
# The script lines, one after another, become the line the program replaces.
string(REGEX REPLACE "(${script_line_pattern})+" "<script src=\"page.js\"></script>\n" html "${html}")

# The program replaces these lines of the template; without them the page
# would come out without its style, script or data.
foreach(marker
    "<link rel=\"stylesheet\" href=\"page.css\">"
    "<script src=\"page.js\"></script>"
    "<script type=\"application/json\" id=\"planscan-data\">{}</script>"
    "<title>Blake Stone levels</title>")
  string(FIND "${html}" "${marker}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "embed.cmake: page.html lacks the line ${marker}")
  endif()
endforeach()
# Inline, these would end their element early.
string(TOLOWER "${script}" lower_script)
string(TOLOWER "${style}" lower_style)
string(FIND "${lower_script}" "</script" at_script)
string(FIND "${lower_style}" "</style" at_style)
if(NOT at_script EQUAL -1 OR NOT at_style EQUAL -1)
  message(FATAL_ERROR "embed.cmake: a script file or page.css holds an end tag of its element")
endif()
if(DEFINED SCRIPT)
  file(WRITE ${SCRIPT} "${script}")
endif()

set(header "// Made by src/view/embed.cmake from src/view/page; do not edit.\n")
string(APPEND header "#ifndef PLANSCAN_PAGETEMPLATE_H\n#define PLANSCAN_PAGETEMPLATE_H\n")
foreach(part html:pageHtml:page.html style:pageCss:page.css script:pageJs:page.js)
  string(REPLACE ":" ";" fields ${part})
  list(GET fields 0 variable)
  list(GET fields 1 symbol)
  list(GET fields 2 file)
  string(HEX "${${variable}}" bytes)
  append_byte_array(header ${symbol} ${file} "${bytes}")
endforeach()
string(APPEND header "#endif\n")

write_if_changed(${OUTPUT} "${header}")
