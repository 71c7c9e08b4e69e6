# cmake -DNM=... -DIMPORT_LIBRARY=... -DDLL=... -DDEF=... -P WriteExportsDef.cmake
# Writes a .def file naming the functions that the import library
# IMPORT_LIBRARY imports from DLL: each of its __imp_ symbols, without that
# prefix and without the 32-bit leading underscore.
set(ENV{LC_ALL} C)
execute_process(COMMAND ${NM} ${IMPORT_LIBRARY} OUTPUT_VARIABLE symbols RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${NM} ${IMPORT_LIBRARY} failed")
endif()
string(REGEX MATCHALL " I __imp__?[A-Za-z][A-Za-z0-9_@]*" imports "${symbols}")
list(TRANSFORM imports REPLACE "^ I __imp__?" "")
list(REMOVE_DUPLICATES imports)
list(SORT imports)
if(NOT imports)
  message(FATAL_ERROR "no import found in ${IMPORT_LIBRARY}")
endif()
list(JOIN imports "\n" exports)
file(WRITE ${DEF} "LIBRARY ${DLL}\nEXPORTS\n${exports}\n")
