# Builds one SDL probe per layer: the engine's must compile, every other layer's
# must fail for want of SDL.h. Variables: BUILD_DIR, LAYERS (engine first).
list(POP_FRONT LAYERS engine)
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target ${engine}_sdl_probe
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${engine} links SDL but cannot include it:\n${output}")
endif()
set(leaks "")
foreach(layer ${LAYERS})
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target ${layer}_sdl_probe
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(result EQUAL 0 OR NOT output MATCHES "SDL\\.h: No such file or directory")
    message("${output}")
    list(APPEND leaks ${layer})
  endif()
endforeach()
if(leaks)
  message(FATAL_ERROR "SDL's headers reach ${leaks}, which do not link SDL")
endif()
message("only ${engine} sees SDL's headers")
