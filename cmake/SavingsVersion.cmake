# The project's one version number is the VERSION of project() in the root
# CMakeLists. generated/version.h carries it into the programs, and the Debian
# package's version is read from debian/changelog, so the configure step stops
# when the changelog's newest entry names another version.
configure_file(${CMAKE_CURRENT_LIST_DIR}/version.h.in ${CMAKE_BINARY_DIR}/generated/version.h @ONLY)

set(SAVINGS_CHANGELOG ${PROJECT_SOURCE_DIR}/debian/changelog)
if(EXISTS ${SAVINGS_CHANGELOG})
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${SAVINGS_CHANGELOG})
  file(STRINGS ${SAVINGS_CHANGELOG} savings_changelog_top LIMIT_COUNT 1)
  if(NOT savings_changelog_top MATCHES "^savings \\(([^)-]+)(-[^)]*)?\\) ")
    message(FATAL_ERROR "debian/changelog: the first line names no version of savings")
  endif()
  if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
    message(FATAL_ERROR "debian/changelog names version ${CMAKE_MATCH_1}, but project() sets "
                        "${PROJECT_VERSION}: add a changelog entry for ${PROJECT_VERSION} (dch -v)")
  endif()
endif()
