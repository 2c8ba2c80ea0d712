# FormConstants.cmake — copies one of the page's static files into the site with the form's
# constants written in, from the one place the program keeps them: @FORM_COLOUR@ (kFormColour in
# src/play/FormConstants.h), @FORM_WIDTH@ and @FORM_HEIGHT@ (kClientWidth and kClientHeight in
# src/board/Geometry.h). The page needs them before its module runs (the first frame's layout,
# the browser's theme colour), so they are in its files, made at build time.
#   cmake -DSOURCE=... -DIN=file -DOUT=file -P FormConstants.cmake
file(READ ${SOURCE}/src/play/FormConstants.h constants)
if(NOT constants MATCHES "kFormColour\\{0x([0-9A-Fa-f][0-9A-Fa-f]), 0x([0-9A-Fa-f][0-9A-Fa-f]), 0x([0-9A-Fa-f][0-9A-Fa-f])\\}")
  message(FATAL_ERROR "kFormColour not found in src/play/FormConstants.h")
endif()
string(TOLOWER "#${CMAKE_MATCH_1}${CMAKE_MATCH_2}${CMAKE_MATCH_3}" FORM_COLOUR)
file(READ ${SOURCE}/src/board/Geometry.h geometry)
if(NOT geometry MATCHES "kClientWidth = ([0-9]+);")
  message(FATAL_ERROR "kClientWidth not found in src/board/Geometry.h")
endif()
set(FORM_WIDTH ${CMAKE_MATCH_1})
if(NOT geometry MATCHES "kClientHeight = ([0-9]+);")
  message(FATAL_ERROR "kClientHeight not found in src/board/Geometry.h")
endif()
set(FORM_HEIGHT ${CMAKE_MATCH_1})
configure_file(${IN} ${OUT} @ONLY)
