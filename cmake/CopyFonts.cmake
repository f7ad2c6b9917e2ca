# Fills the "Font" folder beside the program with open fonts from Debian's font
# packages, under the file names the program loads. A font that is not
# installed is left out; the program starts without it.
#   cmake -DFONT_DIR=<bin>/Font -P CopyFonts.cmake
include(${CMAKE_CURRENT_LIST_DIR}/ZentorFonts.cmake)
file(MAKE_DIRECTORY ${FONT_DIR})
foreach(entry ${ZENTOR_FONTS})
    string(REPLACE "=" ";" pair ${entry})
    list(GET pair 0 name)
    list(GET pair 1 source)
    if(EXISTS ${source})
        file(COPY_FILE ${source} ${FONT_DIR}/${name} ONLY_IF_DIFFERENT)
    else()
        message(STATUS "Font ${source} is not installed; ${name} is left out")
    endif()
endforeach()
