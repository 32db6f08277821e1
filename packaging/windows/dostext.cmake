# dostext.cmake: writes a text file with CR LF line ends, from a roff page
# rendered as plain ASCII (GROFF given) or from a text file as it is, with
# a second text file after a line of dashes where APPEND names one.
#
#   cmake [-DGROFF=<groff>] -DINPUT=<file> [-DAPPEND=<file>] -DOUTPUT=<file> -P dostext.cmake
if(GROFF)
  # -P-cbou: no escape sequences and no overstrikes, only the letters.
  execute_process(
    COMMAND ${GROFF} -man -Tascii -P-cbou ${INPUT}
    OUTPUT_VARIABLE text
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "groff could not render ${INPUT}")
  endif()
else()
  file(READ ${INPUT} text)
endif()
if(APPEND)
  file(READ ${APPEND} appended)
  string(APPEND text "\n------------------------------------------------------------------------\n\n${appended}")
endif()
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${OUTPUT} "${text}")
