# A build anyone can repeat byte for byte: two builds of one commit, in
# different folders at different times, give the same Plakora2.exe, setup,
# MSI and zip. The one time any of them carries is the commit's date
# (SOURCE_DATE_EPOCH, as given or read from git); no build folder's path gets
# into an object file.

if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(PLAKORA_SOURCE_DATE_EPOCH $ENV{SOURCE_DATE_EPOCH})
else()
    find_package(Git QUIET)
    set(PLAKORA_SOURCE_DATE_EPOCH "")
    if(GIT_FOUND)
        execute_process(COMMAND ${GIT_EXECUTABLE} log -1 --format=%ct
            WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
            OUTPUT_VARIABLE PLAKORA_SOURCE_DATE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE
            ERROR_QUIET)
        # A new commit has a new date: the build configures itself again.
        execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --absolute-git-dir
            WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
            OUTPUT_VARIABLE _plakora_git_dir OUTPUT_STRIP_TRAILING_WHITESPACE
            ERROR_QUIET)
        if(EXISTS ${_plakora_git_dir}/logs/HEAD)
            set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY
                CMAKE_CONFIGURE_DEPENDS ${_plakora_git_dir}/logs/HEAD)
        endif()
    endif()
    if(NOT PLAKORA_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
        # Outside git and without the variable, a fixed date all the same.
        set(PLAKORA_SOURCE_DATE_EPOCH 0)
    endif()
endif()
message(STATUS "SOURCE_DATE_EPOCH ${PLAKORA_SOURCE_DATE_EPOCH}")

# Every tool the build runs with a time of its own takes this one: the
# linker's PE timestamp, the packed files' times.
set(PLAKORA_DATED ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${PLAKORA_SOURCE_DATE_EPOCH})
set(CMAKE_C_LINKER_LAUNCHER ${PLAKORA_DATED})
set(CMAKE_CXX_LINKER_LAUNCHER ${PLAKORA_DATED})

# Paths in what the compiler writes (__FILE__, debugging information) name
# the source and build trees by fixed names.
add_compile_options(
    $<$<COMPILE_LANGUAGE:C,CXX>:-ffile-prefix-map=${PROJECT_SOURCE_DIR}=/plakora>
    $<$<COMPILE_LANGUAGE:C,CXX>:-ffile-prefix-map=${CMAKE_BINARY_DIR}=/plakora-build>)

# Static libraries with no times, owners or modes in them.
set(CMAKE_C_ARCHIVE_CREATE "<CMAKE_AR> qcD <TARGET> <LINK_FLAGS> <OBJECTS>")
set(CMAKE_CXX_ARCHIVE_CREATE "<CMAKE_AR> qcD <TARGET> <LINK_FLAGS> <OBJECTS>")
set(CMAKE_C_ARCHIVE_FINISH "<CMAKE_RANLIB> -D <TARGET>")
set(CMAKE_CXX_ARCHIVE_FINISH "<CMAKE_RANLIB> -D <TARGET>")

# For the checks of the shipped files (tests/deploy).
file(WRITE ${CMAKE_BINARY_DIR}/source-date-epoch.txt "${PLAKORA_SOURCE_DATE_EPOCH}\n")
