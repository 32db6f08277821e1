# changelog.cmake: CHANGELOG.md as the changelog of a Debian native package
# (/usr/share/doc/planscan/changelog.gz, compressed afterwards): one entry for
# the project's version holding the whole of CHANGELOG.md, each line indented
# as the format wants. CHANGELOG.md must have a section for that version,
# "## <version>" or "## <version> (YYYY-MM-DD)"; the entry is dated that day,
# or, while the section says "(unreleased)", at the time of the build
# (SOURCE_DATE_EPOCH when set).
#
#   cmake -DINPUT=CHANGELOG.md -DOUTPUT=<file> -DVERSION=<x.y.z>
#         -DMAINTAINER="Name <address>" -P changelog.cmake
file(READ ${INPUT} body)
string(REPLACE "." "\\." version_pattern "${VERSION}")
string(REGEX MATCH "\n## ${version_pattern}( [^\n]*)?\n" heading "\n${body}")
if(NOT heading)
  message(FATAL_ERROR "${INPUT} has no section \"## ${VERSION}\" for this version")
endif()

if(heading MATCHES "\\(([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])\\)")
  # Days since 1970-01-01 of a day of the Gregorian calendar.
  math(EXPR year "${CMAKE_MATCH_1}")
  math(EXPR month "${CMAKE_MATCH_2}")
  math(EXPR day "${CMAKE_MATCH_3}")
  if(month LESS_EQUAL 2)
    math(EXPR year "${year} - 1")
    math(EXPR month "${month} + 9")
  else()
    math(EXPR month "${month} - 3")
  endif()
  math(EXPR era "${year} / 400")
  math(EXPR year_of_era "${year} - ${era} * 400")
  math(EXPR day_of_year "(153 * ${month} + 2) / 5 + ${day} - 1")
  math(EXPR day_of_era
    "${year_of_era} * 365 + ${year_of_era} / 4 - ${year_of_era} / 100 + ${day_of_year}")
  math(EXPR epoch "(${era} * 146097 + ${day_of_era} - 719468) * 86400")
  set(ENV{SOURCE_DATE_EPOCH} ${epoch})
endif()
string(TIMESTAMP date "%a, %d %b %Y %H:%M:%S +0000" UTC)

string(REGEX REPLACE "\n+$" "" body "${body}")
string(REGEX REPLACE "\n([^\n])" "\n  \\1" body "${body}")
set(text "planscan (${VERSION}) unstable; urgency=medium\n\n  ${body}\n\n -- ${MAINTAINER}  ${date}\n")
file(WRITE ${OUTPUT} "${text}")
