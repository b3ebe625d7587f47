# Checks that the folders include one another in one direction only: app -> cam -> files ->
# core, with widgets beside files (core below it) and app on top. The drawing core reaches the
# main window only through VShell and the command objects only through VCommand.
#   cmake -DVANTREL_REPO=.. -P includedirection.cmake
cmake_minimum_required(VERSION 3.25)

if(NOT DEFINED VANTREL_REPO)
    message(FATAL_ERROR "VANTREL_REPO is not set")
endif()

# The folders each folder may include from, besides itself.
set(allowed_core "")
set(allowed_files "core")
set(allowed_widgets "core")
set(allowed_cam "core;files;widgets")
set(all_folders core files widgets cam app)

set(faults "")
foreach(folder core files widgets cam)
    file(GLOB sources ${VANTREL_REPO}/${folder}/*.h ${VANTREL_REPO}/${folder}/*.cpp)
    foreach(source ${sources})
        file(STRINGS ${source} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"[a-z]+/")
        foreach(line ${lines})
            string(REGEX MATCH "\"([a-z]+)/" found "${line}")
            set(target ${CMAKE_MATCH_1})
            if(target STREQUAL folder OR NOT target IN_LIST all_folders)
                continue()
            endif()
            if(NOT target IN_LIST allowed_${folder})
                file(RELATIVE_PATH name ${VANTREL_REPO} ${source})
                string(STRIP "${line}" line)
                list(APPEND faults "${name}: ${line}")
            endif()
        endforeach()
    endforeach()
endforeach()

if(faults)
    list(JOIN faults "\n  " text)
    message(FATAL_ERROR "Includes against the direction of the layers:\n  ${text}")
endif()
message(STATUS "Every include points down the layers")
