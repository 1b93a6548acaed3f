# Builds the parent project in tests/subproject against the core and runs its
# program; the parent must get the core and its assets, and no test, benchmark
# or host of the core.
# Variables: CORE (the core's source dir), BINARY (a build dir of its own),
# GENERATOR, LAUNCHER (compiler launcher, may be empty), ASSETS (the enclosing
# build's generated asset tree); CHEAP_CXX and CHEAP_CC (the compilers that
# build the core fastest); UNITY_BATCH (files to a batch when the enclosing tree is
# a unity build, else empty).
# The core is built the cheapest way there is, unoptimised and without debug
# information, since what the test proves is the configure, the link and a start,
# not the code's speed. Building it as the enclosing build did would not reuse that
# build's objects from a compiler cache: the cache rewrites paths relative to the
# build folder, and this tree's folder sits at another depth. With a cache on, a later
# run of the test in any clone takes this tree's own objects back.
function(run what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  message("${output}")
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${what} failed (exit ${result})")
  endif()
  set(output "${output}" PARENT_SCOPE)
endfunction()

set(launcher "")
if(LAUNCHER)
  set(launcher -DCMAKE_CXX_COMPILER_LAUNCHER=${LAUNCHER} -DCMAKE_C_COMPILER_LAUNCHER=${LAUNCHER})
endif()
set(assets "")
if(ASSETS)
  set(assets -DZIBBO_PREBUILT_ASSETS=${ASSETS})
endif()
# The cache keys leave out the build folder, so clones share this tree's objects.
set(ENV{CCACHE_NOHASHDIR} true)
set(CXX ${CHEAP_CXX})
set(CC ${CHEAP_CC})
set(compile -DCMAKE_BUILD_TYPE=)
if(UNITY_BATCH)
  list(APPEND compile -DCMAKE_UNITY_BUILD=ON -DCMAKE_UNITY_BUILD_BATCH_SIZE=${UNITY_BATCH})
else()
  list(APPEND compile -DCMAKE_UNITY_BUILD=OFF)
endif()
# CMake keeps a tree's first compiler: one made with another starts afresh.
if(EXISTS ${BINARY}/CMakeCache.txt)
  file(STRINGS ${BINARY}/CMakeCache.txt had REGEX "^CMAKE_CXX_COMPILER:")
  string(REGEX REPLACE "^CMAKE_CXX_COMPILER:[A-Z]*=" "" had "${had}")
  if(NOT had STREQUAL CXX)
    file(REMOVE_RECURSE ${BINARY})
  endif()
endif()
run("configuring the parent"
    ${CMAKE_COMMAND} -S ${CMAKE_CURRENT_LIST_DIR} -B ${BINARY} -G ${GENERATOR}
    -DCMAKE_CXX_COMPILER=${CXX} -DCMAKE_C_COMPILER=${CC} ${compile}
    -DZIBBO_CORE_DIR=${CORE} ${launcher} ${assets})
run("building the parent" ${CMAKE_COMMAND} --build ${BINARY})
run("running the parent" ${BINARY}/parent)

run("listing the parent's targets" ${CMAKE_COMMAND} --build ${BINARY} --target help)
string(REGEX MATCHALL "(^|\n)(tests_|bench_|zibbo_jni|zibbo_desktop|zibbo:)[^:\n]*" unwanted "${output}")
if(unwanted)
  message(FATAL_ERROR "the parent was given targets it did not ask for: ${unwanted}")
endif()
if(EXISTS ${BINARY}/zibbo/CTestTestfile.cmake)
  message(FATAL_ERROR "the parent was given the core's tests")
endif()
