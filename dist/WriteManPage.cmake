# Writes rpg-tool's manual page from rpg-tool --man:
#   cmake -DTOOL=path/to/rpg-tool -DOUTPUT=rpg-tool.1 -P WriteManPage.cmake
# A sanitizer build's tool runs here too; its leak report is not wanted.
set(ENV{ASAN_OPTIONS} "detect_leaks=0")
execute_process(COMMAND "${TOOL}" --man OUTPUT_FILE "${OUTPUT}.tmp" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  file(REMOVE "${OUTPUT}.tmp")
  message(FATAL_ERROR "${TOOL} --man failed: ${result}")
endif()
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
