# The compiler flags of every build of the program: the native one, the
# sanitizer and fuzz builds, and the WebAssembly build, which includes this
# file from its own project.
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)

# Off by default, so that a newer compiler's new warning does not fail a
# user's build; CI turns it on for every build it does.
option(SAVINGS_WERROR "Treat warnings as errors" OFF)

add_compile_options(-Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion)
# GCC's note that passing a union with a long double changed ABI in GCC 4.4
# speaks of object files built by compilers of 2009; nothing here links them.
add_compile_options(-Wno-psabi)
if(SAVINGS_WERROR)
  add_compile_options(-Werror)
endif()
# Every Single operation must round on its own: a fused multiply-add would skip
# the rounding between the product and the sum and change the digits shown.
add_compile_options(-ffp-contract=off -fno-fast-math)
