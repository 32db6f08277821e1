# man_version.cmake: the man pages as installed name the project's version on
# their .TH line, and no other version anywhere (a page that quotes the output
# of --version must quote this one).
#
#   cmake -DVERSION=<x.y.z> -DPAGES=<page;...> -P man_version.cmake
set(failures "")
foreach(page IN LISTS PAGES)
  get_filename_component(name ${page} NAME_WE)
  file(STRINGS ${page} title REGEX "^\\.TH ")
  if(NOT title MATCHES "^\\.TH [^ ]+ 1 \"[^\"]*\" \"${name} ([^\"]*)\"")
    string(APPEND failures "${page}: the .TH line does not name ${name} and a version: ${title}\n")
  elseif(NOT CMAKE_MATCH_1 STREQUAL VERSION)
    string(APPEND failures "${page}: the .TH line names ${CMAKE_MATCH_1}, not ${VERSION}\n")
  endif()
  file(READ ${page} text)
  string(REGEX MATCHALL "planscan(-view)? [0-9]+\\.[0-9]+\\.[0-9]+" named "${text}")
  foreach(mention IN LISTS named)
    if(NOT mention MATCHES " ${VERSION}$")
      string(APPEND failures "${page}: \"${mention}\" is not version ${VERSION}\n")
    endif()
  endforeach()
endforeach()
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
list(LENGTH PAGES count)
message(STATUS "${count} man pages name version ${VERSION}")
