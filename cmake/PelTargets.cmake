# Compiler flags shared by every target, and the helpers that declare libraries and tests.

set(PEL_WARNINGS -Wall -Wextra -Wpedantic -Werror)

if(PEL_SANITIZE STREQUAL "address")
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
elseif(PEL_SANITIZE STREQUAL "thread")
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()

# pel_library(NAME DIRS dir... [FILES file...] [LINK target...] [QT])
# Declares a static library from every .cpp of the given folders (relative to src/, not recursive)
# and of the single files named. Headers are included as "lib/..." or "zandrell/..." from src/.
# A folder without sources, or a file pattern that matches nothing, stops the configure: a moved or
# emptied folder breaks the build instead of leaving its code out.
function(pel_library name)
  cmake_parse_arguments(ARG "QT" "" "DIRS;FILES;LINK" ${ARGN})
  set(sources)
  foreach(dir IN LISTS ARG_DIRS)
    file(GLOB found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${dir}/*.cpp ${PROJECT_SOURCE_DIR}/src/${dir}/*.h)
    if(NOT found)
      message(FATAL_ERROR "Library ${name}: the folder src/${dir} holds no .cpp or .h file")
    endif()
    list(APPEND sources ${found})
  endforeach()
  foreach(f IN LISTS ARG_FILES)
    file(GLOB found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${f})
    if(NOT found)
      message(FATAL_ERROR "Library ${name}: no file matches src/${f}")
    endif()
    list(APPEND sources ${found})
  endforeach()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_compile_options(${name} PRIVATE ${PEL_WARNINGS})
  target_link_libraries(${name} PUBLIC ${ARG_LINK} Threads::Threads)
  if(ARG_QT)
    set_target_properties(${name} PROPERTIES AUTOMOC ON AUTORCC ON)
  endif()
endfunction()

# pel_test(NAME DIRS dir... [FILES file...] [LINK target...] [LABELS label...] [TIMEOUT seconds] [QT])
# One GoogleTest executable from the .cpp files of the given folders (relative to tests/). Files
# named *ThreadsTest.cpp belong to the executable labelled "threads" and to no other, so the
# ThreadSanitizer pass can build just those. Every test gets a CTest timeout (default 120 s) and
# runs with a temporary home folder. QT: the test main creates a QApplication (offscreen).
# As for the libraries, a moved or emptied folder stops the configure instead of leaving its tests
# out: a folder without a .cpp file, a file pattern that adds nothing to this executable (after the
# split into plain and threads tests), and an executable left without sources. A folder need only
# hold tests of either kind, since the plain and the threads executable of a library name the same
# folders; the threads executable must still find at least one threads test.
function(pel_test name)
  cmake_parse_arguments(ARG "QT" "TIMEOUT" "DIRS;FILES;LINK;LABELS" ${ARGN})
  if(PEL_ONLY_THREAD_TESTS AND NOT "threads" IN_LIST ARG_LABELS)
    return()
  endif()
  if("threads" IN_LIST ARG_LABELS)
    set(split INCLUDE)
  else()
    set(split EXCLUDE)
  endif()
  set(sources)
  foreach(dir IN LISTS ARG_DIRS)
    file(GLOB found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${dir}/*.cpp)
    if(NOT found)
      message(FATAL_ERROR "Test ${name}: the folder tests/${dir} holds no .cpp file")
    endif()
    list(FILTER found ${split} REGEX "ThreadsTest\\.cpp$")
    list(APPEND sources ${found})
  endforeach()
  foreach(f IN LISTS ARG_FILES)
    file(GLOB found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${f})
    list(FILTER found ${split} REGEX "ThreadsTest\\.cpp$")
    if(NOT found)
      message(FATAL_ERROR "Test ${name}: no file of this executable matches tests/${f}")
    endif()
    list(APPEND sources ${found})
  endforeach()
  if(NOT sources)
    message(FATAL_ERROR "Test ${name}: its folders and file patterns hold no test source")
  endif()
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  add_executable(${name} ${sources})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_compile_options(${name} PRIVATE ${PEL_WARNINGS})
  target_compile_definitions(${name} PRIVATE
    PEL_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data"
    PEL_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    PEL_BINARY_DIR="${CMAKE_BINARY_DIR}")
  if(ARG_QT)
    target_link_libraries(${name} PRIVATE ${ARG_LINK} pel_testsupport_qt GTest::gtest)
  else()
    target_link_libraries(${name} PRIVATE ${ARG_LINK} pel_testsupport GTest::gtest)
  endif()
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    PROPERTIES TIMEOUT ${ARG_TIMEOUT} LABELS "${ARG_LABELS}")
endfunction()

# pel_bench(NAME FILES file... LINK target...): a Google Benchmark executable from bench/ files. A
# file pattern that matches nothing stops the configure.
function(pel_bench name)
  cmake_parse_arguments(ARG "" "" "FILES;LINK" ${ARGN})
  set(sources)
  foreach(f IN LISTS ARG_FILES)
    file(GLOB found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/bench/${f})
    if(NOT found)
      message(FATAL_ERROR "Benchmark ${name}: no file matches bench/${f}")
    endif()
    list(APPEND sources ${found})
  endforeach()
  add_executable(${name} ${sources})
  target_compile_options(${name} PRIVATE ${PEL_WARNINGS})
  target_compile_definitions(${name} PRIVATE PEL_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data")
  target_link_libraries(${name} PRIVATE ${ARG_LINK} benchmark::benchmark)
endfunction()

# pel_tool(NAME FILES file... LINK target...): a developer tool from tools/ files, landing beside the
# program in the build folder. A missing file stops the configure.
function(pel_tool name)
  cmake_parse_arguments(ARG "" "" "FILES;LINK" ${ARGN})
  set(sources)
  foreach(f IN LISTS ARG_FILES)
    if(NOT EXISTS ${PROJECT_SOURCE_DIR}/tools/${f})
      message(FATAL_ERROR "Tool ${name}: tools/${f} is missing")
    endif()
    list(APPEND sources ${PROJECT_SOURCE_DIR}/tools/${f})
  endforeach()
  add_executable(${name} ${sources})
  target_compile_options(${name} PRIVATE ${PEL_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_LINK})
endfunction()
