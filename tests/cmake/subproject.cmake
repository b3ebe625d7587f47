# Checks that the project builds inside another one: configures the outer project of
# tests/data/subproject, which adds this one with add_subdirectory, lays the program data and
# (with Ninja) compiles one library source there. Every path must point into this project and
# its own build folder below the outer one, never to the outer project's folders.
#   cmake -DVANTREL_REPO=.. -DOUTER_SOURCE=.. -DWORK=.. -DGENERATOR=.. -DCXX=.. -P subproject.cmake
cmake_minimum_required(VERSION 3.25)

foreach(name VANTREL_REPO OUTER_SOURCE WORK GENERATOR CXX)
    if(NOT DEFINED ${name})
        message(FATAL_ERROR "${name} is not set")
    endif()
endforeach()

set(build ${WORK}/build)
set(program ${build}/vantrel)
file(REMOVE_RECURSE ${WORK})

function(run what)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "${what} failed:\n${out}")
    endif()
endfunction()


# Without the precompiled Qt headers one source compiles in a second instead of half a minute.
run("configuring the outer project" ${CMAKE_COMMAND} -S ${OUTER_SOURCE} -B ${build}
    -G ${GENERATOR} -DCMAKE_CXX_COMPILER=${CXX} -DVANTREL_REPO=${VANTREL_REPO}
    -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON)

file(READ ${build}/vantrel-include.txt include)
if(NOT VANTREL_REPO IN_LIST include OR OUTER_SOURCE IN_LIST include)
    message(FATAL_ERROR "the library's headers are not this project's: ${include}")
endif()
file(READ ${build}/vantrel-sources.txt sources)
if(NOT "${VANTREL_REPO}/core/vmath.cpp" IN_LIST sources)
    message(FATAL_ERROR "the library's sources are not this project's: ${sources}")
endif()

run("laying the program data" ${CMAKE_COMMAND} --build ${build} --target vantrel_data)
foreach(file language.vlg fonts/00-normal.vfn)
    if(NOT EXISTS ${program}/${file})
        message(FATAL_ERROR "${file} is not in the program folder ${program}")
    endif()
    if(EXISTS ${build}/${file})
        message(FATAL_ERROR "${file} went into the outer project's build folder")
    endif()
endforeach()
if(EXISTS ${build}/vantrel-program.txt)
    file(READ ${build}/vantrel-program.txt folder)
    if(NOT folder STREQUAL program)
        message(FATAL_ERROR "the program runs in ${folder}, its data is in ${program}")
    endif()
endif()

# One source is enough to show that the compile flags and include paths are right; the whole
# library would take minutes.
if(GENERATOR STREQUAL "Ninja")
    run("compiling a library source" ${CMAKE_COMMAND} --build ${build}
        --target vantrel/CMakeFiles/vantrel_lib.dir/core/vmath.cpp.o)
endif()
file(REMOVE_RECURSE ${WORK})
