# Where `cmake --install` puts things (the GNU folders under the prefix), and
# how an installed program finds the input-method library: through a run path
# relative to its own folder, so that an installed tree works under any prefix;
# none is needed where the library folder is one the loader searches anyway.
include(GNUInstallDirs)

# voran_install_run_path(TARGET FOLDER): TARGET is installed in FOLDER (relative
# to the prefix) and loads the input-method library from the library folder.
function(voran_install_run_path target folder)
  if("${CMAKE_INSTALL_FULL_LIBDIR}" IN_LIST CMAKE_CXX_IMPLICIT_LINK_DIRECTORIES)
    return()
  endif()
  file(RELATIVE_PATH to_libdir "/prefix/${folder}" "/prefix/${CMAKE_INSTALL_LIBDIR}")
  set_target_properties(${target} PROPERTIES INSTALL_RPATH "$ORIGIN/${to_libdir}")
endfunction()
