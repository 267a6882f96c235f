# Test-only helpers: libraries that the tests, the benchmarks and the fuzzer
# link, and that the two programs must never carry. Each is made with
# savings_test_library and marked with the SAVINGS_TEST_ONLY property;
# savings_refuse_test_only stops the configuration when a program links one,
# directly or through any library it links.

# savings_test_library(NAME [SOURCES files...] [LIBS libraries...]): a static
# library of the sources, or a header-only (interface) library without them.
function(savings_test_library name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  if(T_SOURCES)
    add_library(${name} STATIC ${T_SOURCES})
    target_link_libraries(${name} PUBLIC ${T_LIBS})
  else()
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ${T_LIBS})
  endif()
  set_property(TARGET ${name} PROPERTY SAVINGS_TEST_ONLY TRUE)
endfunction()

# Fails with a message naming the helper and the library that links it when
# `target` links a test-only helper.
function(savings_refuse_test_only target)
  set(seen ${target})
  set(queue ${target})
  while(queue)
    list(POP_FRONT queue current)
    set(links "")
    get_target_property(type ${current} TYPE)
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(direct ${current} LINK_LIBRARIES)
      if(direct)
        list(APPEND links ${direct})
      endif()
    endif()
    get_target_property(usage ${current} INTERFACE_LINK_LIBRARIES)
    if(usage)
      list(APPEND links ${usage})
    endif()
    foreach(link IN LISTS links)
      # A static library's private links reach its users as $<LINK_ONLY:...>.
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" link "${link}")
      if(NOT TARGET "${link}")
        continue()
      endif()
      get_target_property(aliased ${link} ALIASED_TARGET)
      if(aliased)
        set(link ${aliased})
      endif()
      if(link IN_LIST seen)
        continue()
      endif()
      list(APPEND seen ${link})
      get_target_property(test_only ${link} SAVINGS_TEST_ONLY)
      if(test_only)
        message(FATAL_ERROR
          "${target} links ${link} (through ${current}), a test-only helper; "
          "only tests, benchmarks and the fuzzer may link it")
      endif()
      get_target_property(imported ${link} IMPORTED)
      if(NOT imported)
        list(APPEND queue ${link})
      endif()
    endforeach()
  endwhile()
endfunction()
