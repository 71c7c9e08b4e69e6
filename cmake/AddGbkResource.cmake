# add_gbk_resource(<target> <rc-file>)
#
# The .rc files are kept in UTF-8, but windres reads them well only in the
# programs' code page: the file is converted to GBK with iconv and compiled
# with `windres -c 936` into a COFF object in the build tree, which is added
# to <target>'s sources. The rc file's folder and its res/ folder are the
# include path for the resource headers, icons and bitmaps.
#
# windres: CMAKE_RC_COMPILER when set, else the windres beside the compiler
# (x86_64-w64-mingw32-gcc-posix -> x86_64-w64-mingw32-windres).

function(add_gbk_resource target rc_file)
  get_filename_component(rc_path "${rc_file}" ABSOLUTE)
  get_filename_component(rc_dir "${rc_path}" DIRECTORY)
  get_filename_component(rc_name "${rc_path}" NAME_WE)

  if(CMAKE_RC_COMPILER)
    set(windres_names "${CMAKE_RC_COMPILER}")
  else()
    set(compiler "${CMAKE_C_COMPILER}")
    if(NOT compiler)
      set(compiler "${CMAKE_CXX_COMPILER}")
    endif()
    get_filename_component(compiler_name "${compiler}" NAME)
    string(REGEX REPLACE "(gcc|g\\+\\+|c\\+\\+)(-[A-Za-z0-9.]+)*(\\.exe)?$" ""
           tool_prefix "${compiler_name}")
    set(windres_names "${tool_prefix}windres")
  endif()
  get_filename_component(compiler_dir "${CMAKE_C_COMPILER}" DIRECTORY)
  find_program(GBK_RESOURCE_WINDRES NAMES ${windres_names} HINTS "${compiler_dir}")
  find_program(GBK_RESOURCE_ICONV NAMES iconv)
  if(NOT GBK_RESOURCE_WINDRES OR NOT GBK_RESOURCE_ICONV)
    message(FATAL_ERROR "add_gbk_resource: needs windres (${windres_names}) and iconv")
  endif()

  set(out_dir "${CMAKE_CURRENT_BINARY_DIR}/${target}.res")
  set(gbk_rc "${out_dir}/${rc_name}.gbk.rc")
  set(res_obj "${out_dir}/${rc_name}.res.o")
  file(GLOB rc_inputs CONFIGURE_DEPENDS "${rc_dir}/*.h" "${rc_dir}/res/*")

  add_custom_command(
    OUTPUT "${res_obj}"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${out_dir}"
    COMMAND "${GBK_RESOURCE_ICONV}" -f UTF-8 -t GBK -o "${gbk_rc}" "${rc_path}"
    COMMAND "${GBK_RESOURCE_WINDRES}" -c 936 -I "${rc_dir}" -I "${rc_dir}/res"
            -i "${gbk_rc}" -O coff -o "${res_obj}"
    DEPENDS "${rc_path}" ${rc_inputs}
    COMMENT "Compiling ${rc_name}.rc (GBK) for ${target}"
    VERBATIM)
  set_source_files_properties("${res_obj}" PROPERTIES EXTERNAL_OBJECT TRUE GENERATED TRUE)
  target_sources(${target} PRIVATE "${res_obj}")
endfunction()
