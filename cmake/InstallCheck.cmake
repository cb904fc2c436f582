# Installs the build into a fresh prefix and proves the installed game finds and checks its own
# assets: from an unrelated working directory, and failing once an installed scene is broken (a
# fallback to the source tree would pass both otherwise).
foreach(var BUILD_DIR PREFIX)
  if(NOT ${var})
    message(FATAL_ERROR "${var} not set")
  endif()
endforeach()

file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
  RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "install into ${PREFIX} failed: ${rc}")
endif()

set(game ${PREFIX}/bin/sniper)
set(assets ${PREFIX}/share/sniper-scope/assets)
foreach(path ${game} ${assets}/build.json)
  if(NOT EXISTS ${path})
    message(FATAL_ERROR "not installed: ${path}")
  endif()
endforeach()

set(elsewhere ${PREFIX}/elsewhere)
file(MAKE_DIRECTORY ${elsewhere})
execute_process(COMMAND ${game} --check WORKING_DIRECTORY ${elsewhere}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "installed --check failed (${rc}):\n${out}${err}")
endif()
string(FIND "${out}" "share/sniper-scope/assets" at)
if(at EQUAL -1)
  message(FATAL_ERROR "installed --check did not read the installed assets:\n${out}")
endif()

file(GLOB scenes ${assets}/scenes/*.json)
list(GET scenes 0 scene)
file(WRITE ${scene} "{ not json")
execute_process(COMMAND ${game} --check WORKING_DIRECTORY ${elsewhere}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(rc EQUAL 0)
  message(FATAL_ERROR "installed --check passed with a broken installed scene ${scene}:\n${out}")
endif()
file(REMOVE_RECURSE ${PREFIX})
