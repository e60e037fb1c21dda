# Prints the sha256 of each file in FILES and writes them to OUT, in the
# form `sha256sum -c` reads.
set(_lines "")
foreach(_file IN LISTS FILES)
    file(SHA256 ${_file} _sum)
    get_filename_component(_name ${_file} NAME)
    message("sha256 ${_sum}  ${_name}")
    string(APPEND _lines "${_sum}  ${_name}\n")
endforeach()
file(WRITE ${OUT} "${_lines}")
