# FormConstants.cmake — copies one of the page's static files into the site with the form's
# constants written in, from the one place the program keeps them: @FORM_COLOUR@ (kFormColour in
# src/play/FormConstants.h), @FORM_WIDTH@ and @FORM_HEIGHT@ (kClientWidth and kClientHeight in
# src/board/Geometry.h), and the window's controls as the Designer file src/app/Form1.ui lays
# them out (LAYOUT, made from it by FormLayout.py): @Edit1.box@ (its left, top, width and height
# as CSS declarations), @Edit1.left@, @Edit1.top@, @Edit1.width@, @Edit1.height@ (the numbers),
# @Button1.accessibleName@ and @Button1.accessibleDescription@ (HTML-escaped). The page needs
# them before its module runs (the first frame's layout, the browser's theme colour), so they are
# in its files, made at build time. A placeholder that names nothing stops the build.
#   cmake -DSOURCE=... -DLAYOUT=file -DIN=file -DOUT=file -P FormConstants.cmake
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
include(${LAYOUT})
# The form file keeps the window's size too, for Designer: it must be the program's.
if(NOT "${Form1.width}x${Form1.height}" STREQUAL "${FORM_WIDTH}x${FORM_HEIGHT}")
  message(FATAL_ERROR "src/app/Form1.ui makes the form ${Form1.width}x${Form1.height}, "
                      "src/board/Geometry.h ${FORM_WIDTH}x${FORM_HEIGHT}")
endif()
file(READ ${IN} text)
string(REGEX MATCHALL "@[A-Za-z0-9_.]+@" names "${text}")
foreach(name IN LISTS names)
  string(REGEX REPLACE "^@(.*)@$" "\\1" name "${name}")
  if(NOT DEFINED "${name}")
    message(FATAL_ERROR "${IN}: @${name}@ is none of the form's constants")
  endif()
endforeach()
configure_file(${IN} ${OUT} @ONLY)
