# Writes the C++ source that holds the built-in resources: one byte array per file and the table
# PelBuiltInResources searches. Run as a script: cmake -DROOT=... -DOUTPUT=... -DFILES=a|b -P this.
# FILES are paths relative to ROOT ("resources/translations/translations.properties"); they are
# also the names under which the resources are found.

string(REPLACE "|" ";" files "${FILES}")
set(arrays "")
set(entries "")
set(index 0)
foreach(f IN LISTS files)
  if(f STREQUAL "")
    continue()
  endif()
  file(READ ${ROOT}/${f} hex HEX)
  string(LENGTH "${hex}" hexLength)
  math(EXPR size "${hexLength} / 2")
  if(size EQUAL 0)
    set(bytes "0")
  else()
    # 32 bytes to a line, each byte as 0x.., keeps the generated source readable.
    string(REPEAT "." 64 line)
    string(REGEX REPLACE "(${line})" "\\1\n    " hex "${hex}")
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  endif()
  string(APPEND arrays "// ${f}\nconst unsigned char data${index}[] = {\n    ${bytes}};\n\n")
  string(APPEND entries "    {\"${f}\", data${index}, ${size}},\n")
  math(EXPR index "${index} + 1")
endforeach()
if(index EQUAL 0)
  set(entries "    {nullptr, nullptr, 0},\n")
endif()

set(content "// Generated at build time from the files below resources/; do not edit.\n\n")
string(APPEND content "#include \"lib/controller/PelBuiltInResources.h\"\n\n")
string(APPEND content "namespace pelworth::lib::controller {\n\nnamespace {\n\n${arrays}} // namespace\n\n")
string(APPEND content "const PelBuiltInResources::Entry PelBuiltInResources::builtInEntries[] = {\n${entries}};\n\n")
string(APPEND content "const std::size_t PelBuiltInResources::builtInCount = ${index};\n\n")
string(APPEND content "} // namespace pelworth::lib::controller\n")

# Rewrite only on change, so an unchanged set of files does not rebuild pel_core.
if(EXISTS ${OUTPUT})
  file(READ ${OUTPUT} old)
  if(old STREQUAL content)
    return()
  endif()
endif()
file(WRITE ${OUTPUT} "${content}")
