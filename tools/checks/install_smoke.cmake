# Installs the build into a fresh prefix and runs the installed game headless from another
# folder: it must find the content the install rule put beside it, and its binary must not
# carry the source tree's path for content to fall back on.
#   cmake -DBUILD_DIR=... -DSOURCE_DIR=... -DWORK_DIR=... -P install_smoke.cmake
foreach(var BUILD_DIR SOURCE_DIR WORK_DIR)
  if(NOT ${var})
    message(FATAL_ERROR "install_smoke: ${var} is not set")
  endif()
endforeach()

file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}/elsewhere")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${WORK_DIR}/prefix"
  RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "install_smoke: the install failed (${rc}): ${err}")
endif()

set(game "${WORK_DIR}/prefix/bin/lanedash")
execute_process(COMMAND "${CMAKE_COMMAND}" -E env --unset=LANEDASH_CONTENT_DIR
    "${game}" --headless --seconds 2 --summary --data-dir "${WORK_DIR}/data"
  WORKING_DIRECTORY "${WORK_DIR}/elsewhere"
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT out MATCHES "\"segmentsLaid\"")
  message(FATAL_ERROR "install_smoke: the installed game did not run (${rc}):\n${out}\n${err}")
endif()
if(err MATCHES "no game content" OR NOT err MATCHES "segment designs")
  message(FATAL_ERROR "install_smoke: the installed game did not find its content:\n${err}")
endif()

string(REGEX REPLACE "([][+.*()^$?|\\\\])" "\\\\\\1" source_pattern "${SOURCE_DIR}")
file(STRINGS "${game}" baked REGEX "^${source_pattern}(/content)?$")
if(baked)
  message(FATAL_ERROR "install_smoke: the game binary still names the source tree: ${baked}")
endif()
file(REMOVE_RECURSE "${WORK_DIR}")
message(STATUS "install_smoke: the installed game found its content")
