# Every file in data/ as it is now is in the list of shipped versions, so that a build folder
# holding it follows the next version. After a change in data/, run
# scripts/shipped-data-history.sh.
#   cmake -DDATA=<data> -DSHIPPED=<cmake/shipped-data.txt> -P shippeddatatest.cmake
cmake_minimum_required(VERSION 3.25)
file(STRINGS "${SHIPPED}" listed)
file(GLOB_RECURSE shipped RELATIVE "${DATA}" "${DATA}/*")
set(missing "")
foreach(path IN LISTS shipped)
    file(SHA256 "${DATA}/${path}" hash)
    if(NOT "${hash} ${path}" IN_LIST listed)
        list(APPEND missing "${path}")
    endif()
endforeach()
if(missing)
    message(FATAL_ERROR "Not in ${SHIPPED}: ${missing}. Run scripts/shipped-data-history.sh.")
endif()
