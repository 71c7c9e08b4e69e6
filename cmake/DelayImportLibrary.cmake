# add_delay_import_library(TARGET DLL NAME)
# An imported library TARGET whose functions load DLL (e.g. ODBC32.dll) at
# their first call instead of at the program's start: a delay-import library
# made by dlltool from the exports of the toolchain's import library NAME
# (lib<NAME>.a). Decorated 32-bit names (SQLAllocHandle@12) keep their
# decoration in the library and are imported undecorated (--kill-at), as the
# DLL exports them. The delay-load helper comes from the toolchain's runtime.
function(add_delay_import_library target dll name)
  find_library(${target}_IMPORT_LIBRARY ${name} REQUIRED)
  set(def ${CMAKE_BINARY_DIR}/delayimp/${name}.def)
  set(lib ${CMAKE_BINARY_DIR}/delayimp/lib${name}_delayed.a)
  add_custom_command(OUTPUT ${lib}
    COMMAND ${CMAKE_COMMAND} -DNM=${CMAKE_NM} -DIMPORT_LIBRARY=${${target}_IMPORT_LIBRARY}
            -DDLL=${dll} -DDEF=${def} -P ${PROJECT_SOURCE_DIR}/cmake/WriteExportsDef.cmake
    COMMAND ${CMAKE_DLLTOOL} --kill-at --def ${def} --dllname ${dll} --output-delaylib ${lib}
    DEPENDS ${${target}_IMPORT_LIBRARY} ${PROJECT_SOURCE_DIR}/cmake/WriteExportsDef.cmake
    VERBATIM)
  add_custom_target(${target}_build DEPENDS ${lib})
  add_library(${target} STATIC IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES IMPORTED_LOCATION ${lib} INTERFACE_LINK_LIBRARIES delayimp)
  add_dependencies(${target} ${target}_build)
endfunction()
