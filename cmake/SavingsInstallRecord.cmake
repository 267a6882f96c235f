# What the install scripts and the uninstall script share: where the install
# record lies and the DESTDIR in the one form it is recorded and compared in.
# The record (written by install_end.cmake.in) names the DESTDIR and the
# folders the install created; CMake's own manifest names the files.

# The record and the manifest of an install of `component` ("" for all) from
# the build folder `build`.
function(savings_install_record_paths record_var manifest_var build component)
  if(component STREQUAL "")
    set(${record_var} "${build}/install_record.cmake" PARENT_SCOPE)
    set(${manifest_var} "${build}/install_manifest.txt" PARENT_SCOPE)
  else()
    set(${record_var} "${build}/install_record_${component}.cmake" PARENT_SCOPE)
    set(${manifest_var} "${build}/install_manifest_${component}.txt" PARENT_SCOPE)
  endif()
endfunction()

# $ENV{DESTDIR} as an absolute path without a trailing slash (taken from the
# working folder, as the install takes it); "" for none, or for "/".
function(savings_destdir out_var)
  set(destdir "$ENV{DESTDIR}")
  if(NOT destdir STREQUAL "")
    cmake_path(ABSOLUTE_PATH destdir NORMALIZE)
    string(REGEX REPLACE "/+$" "" destdir "${destdir}")
  endif()
  set(${out_var} "${destdir}" PARENT_SCOPE)
endfunction()

# How an install under `destdir` is named in messages.
function(savings_describe_destdir out_var destdir)
  if(destdir STREQUAL "")
    set(${out_var} "no DESTDIR" PARENT_SCOPE)
  else()
    set(${out_var} "DESTDIR=${destdir}" PARENT_SCOPE)
  endif()
endfunction()
