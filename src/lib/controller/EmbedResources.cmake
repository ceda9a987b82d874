# Built-in resources: every file below resources/ is compiled into pel_core, so the program finds
# its translations and GUI files even when it is started away from the source folder. The list is
# globbed at configure time with CONFIGURE_DEPENDS, so a file added later under resources/ is
# picked up by the next build; a changed file regenerates the data source.
# Included from src/CMakeLists.txt after pel_core is declared.

file(GLOB_RECURSE pel_resource_files CONFIGURE_DEPENDS
  LIST_DIRECTORIES false
  RELATIVE ${PROJECT_SOURCE_DIR}
  ${PROJECT_SOURCE_DIR}/resources/*)
# Editor leftovers and hidden files are no resources.
list(FILTER pel_resource_files EXCLUDE REGEX "(^|/)\\.|~$")
if(NOT pel_resource_files)
  message(FATAL_ERROR "The built-in resources: the folder resources/ holds no file")
endif()
list(SORT pel_resource_files)

set(pel_resource_inputs)
foreach(f IN LISTS pel_resource_files)
  list(APPEND pel_resource_inputs ${PROJECT_SOURCE_DIR}/${f})
endforeach()

set(pel_resource_output ${CMAKE_BINARY_DIR}/generated/PelBuiltInResourcesData.cpp)
# The list travels to the script with "|" between names: a ";" would split the shell command.
string(REPLACE ";" "|" pel_resource_arg "${pel_resource_files}")
add_custom_command(
  OUTPUT ${pel_resource_output}
  COMMAND ${CMAKE_COMMAND} -DROOT=${PROJECT_SOURCE_DIR} -DOUTPUT=${pel_resource_output}
          -DFILES=${pel_resource_arg} -P ${CMAKE_CURRENT_LIST_DIR}/GenerateBuiltInResources.cmake
  DEPENDS ${pel_resource_inputs} ${CMAKE_CURRENT_LIST_DIR}/GenerateBuiltInResources.cmake
  COMMENT "Embedding the files of resources/ into pel_core"
  VERBATIM)
target_sources(pel_core PRIVATE ${pel_resource_output})
