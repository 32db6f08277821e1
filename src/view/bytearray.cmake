# bytearray.cmake: what the embedding scripts share. Included by embed.cmake,
# embedconfig.cmake and embedtext.cmake.

# Appends to the variable named by out a C++ array symbol holding the bytes
# given in hex (two lower-case digits a byte, as file(READ ... HEX) and
# string(HEX) give them), 24 a line, without a closing NUL.
function(append_byte_array out symbol file hex)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${hex}")
  string(REGEX REPLACE "(('[^']*',){24})" "\\1\n" bytes "${bytes}")
  set(${out} "${${out}}// ${file}, without a closing NUL\ninline constexpr char ${symbol}[] = {\n${bytes}};\n"
    PARENT_SCOPE)
endfunction()

# Writes text to output only when it changes, so that an unchanged input
# rebuilds nothing.
function(write_if_changed output text)
  if(EXISTS ${output})
    file(READ ${output} old)
    if(old STREQUAL text)
      return()
    endif()
  endif()
  file(WRITE ${output} "${text}")
endfunction()
