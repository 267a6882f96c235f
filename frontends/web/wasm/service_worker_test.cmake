# The service worker's cache version follows the page's files: the same files
# give the same version, one changed byte in any of them a new one, and the
# worker lists every file. Run with cmake -DWORK=DIR -P service_worker_test.cmake.
set(template "${CMAKE_CURRENT_LIST_DIR}/../page/sw.js.in")
set(script "${CMAKE_CURRENT_LIST_DIR}/service_worker.cmake")

function(version_of name page_js out)
  set(dir "${WORK}/${name}")
  file(MAKE_DIRECTORY "${dir}")
  file(WRITE "${dir}/index.html" "<!doctype html>")
  file(WRITE "${dir}/page.js" "${page_js}")
  execute_process(
    COMMAND ${CMAKE_COMMAND} -DDIR=${dir} "-DFILES=index.html;page.js" -DTEMPLATE=${template}
            -DOUT=${dir}/sw.js -P ${script}
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "service_worker.cmake failed for ${name}")
  endif()
  file(READ "${dir}/sw.js" worker)
  if(NOT worker MATCHES "const CACHE = 'savings-([0-9a-f]+)';")
    message(FATAL_ERROR "no cache version in ${dir}/sw.js")
  endif()
  set(version "${CMAKE_MATCH_1}")
  if(NOT worker MATCHES "const FILES = \\['index.html', 'page.js'\\];")
    message(FATAL_ERROR "the file list is not in ${dir}/sw.js")
  endif()
  set(${out} "${version}" PARENT_SCOPE)
endfunction()

version_of(first "one();" first)
version_of(again "one();" again)
version_of(changed "one(); " changed)
if(NOT first STREQUAL again)
  message(FATAL_ERROR "the same files gave two versions: ${first} and ${again}")
endif()
if(first STREQUAL changed)
  message(FATAL_ERROR "a changed file kept the version ${first}")
endif()
message(STATUS "versions ${first} and ${changed}")
