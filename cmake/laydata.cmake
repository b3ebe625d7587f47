# Lays the shipped data (SOURCE, the repository's data/) into the program folder (TARGET)
# without ever overwriting a file the user changed there: a generator edited in machines/,
# the language file, a font. A shipped file is copied where it is missing, or where the file
# there is still the copy this build laid last, or any version the project ever shipped (a
# program folder laid before the record was kept, or by another checkout, holds one of those);
# the record of what was laid is kept in TARGET/.vantrel-data-laid, one "<sha256> <relative
# path>" a line, and SHIPPED lists every version ever shipped in the same form.
#   cmake -DSOURCE=<data> -DTARGET=<program folder> [-DSHIPPED=<list>] -P laydata.cmake
cmake_minimum_required(VERSION 3.25)
set(record_file "${TARGET}/.vantrel-data-laid")
set(laid "")
if(EXISTS "${record_file}")
    file(STRINGS "${record_file}" laid)
endif()
set(shipped_versions "")
if(SHIPPED AND EXISTS "${SHIPPED}")
    file(STRINGS "${SHIPPED}" shipped_versions)
endif()

set(new_record "")
file(GLOB_RECURSE shipped RELATIVE "${SOURCE}" "${SOURCE}/*")
list(SORT shipped)
foreach(path IN LISTS shipped)
    file(SHA256 "${SOURCE}/${path}" shipped_hash)
    set(destination "${TARGET}/${path}")
    # The hash this build laid for the path last time, if any.
    set(laid_hash "")
    foreach(line IN LISTS laid)
        string(FIND "${line}" " " blank)
        if(blank GREATER 0)
            string(SUBSTRING "${line}" 0 ${blank} hash)
            math(EXPR rest "${blank} + 1")
            string(SUBSTRING "${line}" ${rest} -1 laid_path)
            if(laid_path STREQUAL path)
                set(laid_hash "${hash}")
            endif()
        endif()
    endforeach()
    set(keep_hash "${shipped_hash}")
    get_filename_component(folder "${destination}" DIRECTORY)
    file(MAKE_DIRECTORY "${folder}")
    if(NOT EXISTS "${destination}")
        file(COPY_FILE "${SOURCE}/${path}" "${destination}" ONLY_IF_DIFFERENT)
    else()
        file(SHA256 "${destination}" present_hash)
        if(present_hash STREQUAL shipped_hash)
            # Already the shipped file.
        elseif(present_hash STREQUAL laid_hash
                OR "${present_hash} ${path}" IN_LIST shipped_versions)
            # Still a copy the project shipped: the new shipped file replaces it.
            file(COPY_FILE "${SOURCE}/${path}" "${destination}")
        else()
            # Changed by the user (it equals no version ever shipped): kept, and the shipped
            # one is left beside it for comparison, never over it.
            message(STATUS "Keeping the changed ${path} in the program folder; the shipped "
                "file is ${SOURCE}/${path}")
            set(keep_hash "${laid_hash}")
        endif()
    endif()
    if(keep_hash)
        string(APPEND new_record "${keep_hash} ${path}\n")
    endif()
endforeach()
file(WRITE "${record_file}.new" "${new_record}")
file(RENAME "${record_file}.new" "${record_file}")
