# Builds one target of a native tree from inside another build (cmake -P): configures the tree by
# its preset when it has not been configured yet, then brings the target up to date.
#
#   cmake -DSOURCE_DIR=… -DPRESET=… -DBINARY_DIR=… -DTARGET=… -P build-native-target.cmake
foreach(variable SOURCE_DIR PRESET BINARY_DIR TARGET)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "build-native-target.cmake: ${variable} is not set")
  endif()
endforeach()
if(NOT EXISTS ${BINARY_DIR}/CMakeCache.txt)
  execute_process(COMMAND ${CMAKE_COMMAND} --preset ${PRESET}
                  WORKING_DIRECTORY ${SOURCE_DIR} COMMAND_ERROR_IS_FATAL ANY)
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BINARY_DIR} --target ${TARGET}
                COMMAND_ERROR_IS_FATAL ANY)
