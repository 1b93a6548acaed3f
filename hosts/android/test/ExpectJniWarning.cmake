# Runs LocalRefOverflow under -Xcheck:jni and checks that the JVM's warning is
# one the bridge test fails on.
# Variables: JAVA, CLASSES, JNI_LIB, PROBE_LIB, PATTERN.
execute_process(
  COMMAND ${JAVA} -Xcheck:jni -cp ${CLASSES} com.plexorandum.utils.LocalRefOverflow ${JNI_LIB} ${PROBE_LIB}
  RESULT_VARIABLE result
  OUTPUT_VARIABLE output
  ERROR_VARIABLE output)
message("${output}")
if(NOT result EQUAL 0 OR NOT output MATCHES "made 40 local refs")
  message(FATAL_ERROR "LocalRefOverflow did not run through (exit ${result})")
endif()
string(REGEX MATCH "WARNING[^\n]*JNI local refs[^\n]*" warning "${output}")
if(NOT warning)
  message(FATAL_ERROR "the JVM gave no local-refs warning: nothing to check the pattern against")
endif()
if(NOT warning MATCHES "${PATTERN}")
  message(FATAL_ERROR "the bridge test's failure pattern misses: ${warning}")
endif()
