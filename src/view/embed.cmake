# embed.cmake: turns the page template (page.html, page.css, page.js) into a
# C++ header of three byte arrays, so that the program carries its page.
#
#   cmake -DPAGE_DIR=<src/view/page> -DOUTPUT=<pagetemplate.h> -P embed.cmake
foreach(name PAGE_DIR OUTPUT)
  if(NOT DEFINED ${name})
    message(FATAL_ERROR "embed.cmake: ${name} is not set")
  endif()
endforeach()

file(READ ${PAGE_DIR}/page.html html)
file(READ ${PAGE_DIR}/page.js script)
file(READ ${PAGE_DIR}/page.css style)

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
  message(FATAL_ERROR "embed.cmake: page.js or page.css holds an end tag of its element")
endif()

set(header "// Made by src/view/embed.cmake from src/view/page; do not edit.\n")
string(APPEND header "#ifndef PLANSCAN_PAGETEMPLATE_H\n#define PLANSCAN_PAGETEMPLATE_H\n")
foreach(part html:pageHtml:page.html css:pageCss:page.css js:pageJs:page.js)
  string(REPLACE ":" ";" fields ${part})
  list(GET fields 1 symbol)
  list(GET fields 2 file)
  file(READ ${PAGE_DIR}/${file} bytes HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${bytes}")
  string(REGEX REPLACE "(('[^']*',){24})" "\\1\n" bytes "${bytes}")
  string(APPEND header "// ${file}, without a closing NUL\ninline constexpr char ${symbol}[] = {\n${bytes}};\n")
endforeach()
string(APPEND header "#endif\n")

# Rewritten only when it changes, so an unchanged template rebuilds nothing.
if(EXISTS ${OUTPUT})
  file(READ ${OUTPUT} old)
  if(old STREQUAL header)
    return()
  endif()
endif()
file(WRITE ${OUTPUT} "${header}")
