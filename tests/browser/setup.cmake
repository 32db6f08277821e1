# setup.cmake: the node packages of the browser tests, installed once from
# package-lock.json when tests/browser has none (the fixture browser.setup).
#   cmake -DNPM=<npm> -DDIR=<tests/browser> -P setup.cmake
if(EXISTS "${DIR}/node_modules/puppeteer-core" AND EXISTS "${DIR}/node_modules/eslint")
  return()
endif()
message(STATUS "browser.setup: npm ci --no-audit --no-fund in ${DIR}")
execute_process(COMMAND "${NPM}" ci --no-audit --no-fund
  WORKING_DIRECTORY "${DIR}" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "browser.setup: npm ci failed (${status}): the browser tests cannot run")
endif()
