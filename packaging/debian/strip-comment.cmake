# strip-comment.cmake: run by CPack once the files are laid out and before it
# packs them. The programs lose their .comment section (the names and
# versions of the compilers that built them and the C library), which Debian
# strips from its own packages.
file(GLOB programs "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}/bin/*")
foreach(program IN LISTS programs)
  execute_process(COMMAND ${CPACK_PLANSCAN_STRIP} --remove-section=.comment ${program}
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${CPACK_PLANSCAN_STRIP} could not strip ${program}")
  endif()
endforeach()
