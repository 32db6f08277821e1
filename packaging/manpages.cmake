# manpages.cmake: the man pages as installed and packed. docs/*.1 hold the
# version as @PROJECT_VERSION@ on their .TH line; it is filled in here from
# project(), so that no page can name another version than the programs.
# PLANSCAN_MAN_PAGES lists the pages made, in <build>/man.
set(PLANSCAN_MAN_PAGES "")
foreach(page IN ITEMS planscan planscan-view)
  configure_file(${PROJECT_SOURCE_DIR}/docs/${page}.1 ${PROJECT_BINARY_DIR}/man/${page}.1 @ONLY)
  list(APPEND PLANSCAN_MAN_PAGES ${PROJECT_BINARY_DIR}/man/${page}.1)
endforeach()
