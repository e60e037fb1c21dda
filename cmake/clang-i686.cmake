# A second compiler for the same 32-bit Windows target: Debian's clang with
# the headers and libraries of the installed mingw-w64 GCC (posix flavour),
# linked by lld. Its warnings and its clang-tidy database check the code;
# the program a user receives is still the one GCC builds
# (cmake/mingw-i686.cmake).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(TOOLCHAIN_PREFIX i686-w64-mingw32)
set(CMAKE_C_COMPILER   clang)
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_C_COMPILER_TARGET   ${TOOLCHAIN_PREFIX})
set(CMAKE_CXX_COMPILER_TARGET ${TOOLCHAIN_PREFIX})
set(CMAKE_RC_COMPILER  ${TOOLCHAIN_PREFIX}-windres)
# The archiver of the mingw binutils, as in the GCC build; lld reads its
# archives.
find_program(CMAKE_AR     ${TOOLCHAIN_PREFIX}-ar REQUIRED)
find_program(CMAKE_RANLIB ${TOOLCHAIN_PREFIX}-ranlib REQUIRED)

set(CMAKE_FIND_ROOT_PATH /usr/${TOOLCHAIN_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

# Left to itself, clang's MinGW driver does not find Debian's GCC (its
# folder is named 12-posix) and falls back to the Linux headers in
# /usr/include. So the search path is given whole: GCC's libstdc++ folders
# in the order GCC itself lists them, then clang's own compiler headers in
# place of GCC's (the intrinsics differ), then the mingw-w64 headers.
execute_process(
    COMMAND ${TOOLCHAIN_PREFIX}-g++-posix -v -E -x c++ /dev/null
    OUTPUT_QUIET ERROR_VARIABLE _plakora_gcc_search
    COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCH "#include <...> search starts here:\n(.*)\nEnd of search list"
    _plakora_gcc_search "${_plakora_gcc_search}")
string(REGEX REPLACE "\n" ";" _plakora_gcc_search "${CMAKE_MATCH_1}")
execute_process(COMMAND clang -print-resource-dir
    OUTPUT_VARIABLE _plakora_clang_resources OUTPUT_STRIP_TRAILING_WHITESPACE
    COMMAND_ERROR_IS_FATAL ANY)
set(_plakora_cxx_includes "")
foreach(_dir IN LISTS _plakora_gcc_search)
    string(STRIP "${_dir}" _dir)
    get_filename_component(_dir "${_dir}" ABSOLUTE)
    if(_dir MATCHES "/include/c\\+\\+")
        string(APPEND _plakora_cxx_includes " -isystem ${_dir}")
    elseif(_dir MATCHES "^/usr/${TOOLCHAIN_PREFIX}/")
        set(_plakora_mingw_include "${_dir}")
    endif()
endforeach()
if(NOT _plakora_cxx_includes OR NOT _plakora_mingw_include)
    message(FATAL_ERROR "No libstdc++ or mingw-w64 headers in the search path of ${TOOLCHAIN_PREFIX}-g++-posix")
endif()
set(_plakora_system_includes
    "-isystem ${_plakora_clang_resources}/include -isystem ${_plakora_mingw_include}")
set(CMAKE_C_FLAGS_INIT "-nostdinc ${_plakora_system_includes}")
set(CMAKE_CXX_FLAGS_INIT "-nostdinc ${_plakora_cxx_includes} ${_plakora_system_includes}")

# The libraries: GCC's libstdc++ and libgcc (the static ones, as in the GCC
# build) and the mingw-w64 runtime, with winpthread, which the posix
# libstdc++ calls and which clang's driver does not add. lld takes archives
# in any order, so winpthread may come before the libraries that need it.
#
# The start files are GCC's too. This GCC unwinds exceptions by DWARF frame
# tables, which its crtbegin.o registers when the program starts; the
# crtbegin.o that clang's driver would take from the mingw-w64 runtime
# registers none, and every throw then ends the program. crtbegin.o has to
# come before our objects; lld puts crtend.o's end of the table last.
#
# The compile flags above reach the link line too, where -nostdinc means
# nothing and clang would say so on every link.
set(_plakora_start_files "")
foreach(_file crt2.o crtbegin.o crtend.o)
    execute_process(
        COMMAND ${TOOLCHAIN_PREFIX}-g++-posix -print-file-name=${_file}
        OUTPUT_VARIABLE _path OUTPUT_STRIP_TRAILING_WHITESPACE
        COMMAND_ERROR_IS_FATAL ANY)
    get_filename_component(_path "${_path}" ABSOLUTE)
    if(NOT EXISTS "${_path}")
        message(FATAL_ERROR "${TOOLCHAIN_PREFIX}-g++-posix has no ${_file}")
    endif()
    string(APPEND _plakora_start_files " ${_path}")
    if(_file STREQUAL "crtbegin.o")
        get_filename_component(_plakora_gcc_libs "${_path}" DIRECTORY)
    endif()
endforeach()
set(CMAKE_EXE_LINKER_FLAGS_INIT
    "-fuse-ld=lld -static -static-libgcc -static-libstdc++ -nostartfiles${_plakora_start_files} -L${_plakora_gcc_libs} -lpthread -Wno-unused-command-line-argument")

get_filename_component(_plakora_root "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR "${_plakora_root}/tools/wine-run")
