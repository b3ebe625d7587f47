# The build lays the shipped data into the program folder without overwriting what the user
# changed there: a changed generator survives a new shipped version, an untouched file is
# updated, a missing one comes back.
#   cmake -DLAYDATA=<cmake/laydata.cmake> -DWORK=<folder> -P laydatatest.cmake
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE "${WORK}")
set(src "${WORK}/data")
set(dst "${WORK}/program")
file(WRITE "${src}/language.vlg" "e001 first\n")
file(WRITE "${src}/machines/iso.vmg" "shipped 1\n")
file(WRITE "${src}/fonts/00-normal.vfn" "font 1\n")

# The versions the project shipped before (the list the build passes in).
string(SHA256 old_language "e001 zeroth\n")
string(SHA256 old_generator "shipped 0\n")
file(WRITE "${WORK}/shipped.txt"
    "${old_language} language.vlg\n${old_generator} machines/iso.vmg\n")

function(lay)
    execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE=${src} -DTARGET=${dst}
        -DSHIPPED=${WORK}/shipped.txt -P ${LAYDATA}
        RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "laying the data failed: ${status}")
    endif()
endfunction()
function(expect path text)
    file(READ "${dst}/${path}" actual)
    if(NOT actual STREQUAL text)
        message(FATAL_ERROR "${path} holds \"${actual}\", expected \"${text}\"")
    endif()
endfunction()

lay()
expect(machines/iso.vmg "shipped 1\n")
# The user edits the generator; a new version of every shipped file comes.
file(WRITE "${dst}/machines/iso.vmg" "edited by the user\n")
file(REMOVE "${dst}/fonts/00-normal.vfn")
file(WRITE "${src}/machines/iso.vmg" "shipped 2\n")
file(WRITE "${src}/language.vlg" "e001 second\n")
file(WRITE "${src}/fonts/00-normal.vfn" "font 2\n")
lay()
expect(machines/iso.vmg "edited by the user\n")
expect(language.vlg "e001 second\n")
expect(fonts/00-normal.vfn "font 2\n")
# Still kept on the next build, and a file the build did not lay is never replaced.
file(WRITE "${dst}/machines/own.vmg" "the user's own\n")
file(WRITE "${src}/machines/own.vmg" "shipped own\n")
lay()
expect(machines/iso.vmg "edited by the user\n")
expect(machines/own.vmg "the user's own\n")
# The user takes the shipped file back: from then on it follows the shipped versions again.
file(WRITE "${dst}/machines/iso.vmg" "shipped 2\n")
lay()
file(WRITE "${src}/machines/iso.vmg" "shipped 3\n")
lay()
expect(machines/iso.vmg "shipped 3\n")

# A program folder laid before the build kept its record: a file that equals a version the
# project shipped is the build's own and follows the shipped one; one that equals none is the
# user's and stays.
set(dst "${WORK}/older-program")
file(WRITE "${dst}/language.vlg" "e001 zeroth\n")
file(WRITE "${dst}/machines/iso.vmg" "shipped 0 with the user's feed\n")
lay()
expect(language.vlg "e001 second\n")
expect(machines/iso.vmg "shipped 0 with the user's feed\n")
# The list names a version for its own path only.
set(dst "${WORK}/other-path")
file(WRITE "${dst}/fonts/00-normal.vfn" "e001 zeroth\n")
lay()
expect(fonts/00-normal.vfn "e001 zeroth\n")
