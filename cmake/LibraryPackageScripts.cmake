# Run by CPack once it has made the packages (CPACK_POST_BUILD_SCRIPTS).
# CPack gives every package with a shared library under /usr/lib a postinst
# and a postrm that call ldconfig. Debian has the library's package activate
# dpkg's ldconfig trigger instead (its control file triggers, see
# Development.cmake), which leaves those scripts nothing to do: the library's
# package is built again without them, its files and control fields as they
# were.
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  get_filename_component(name ${package} NAME)
  if(NOT name MATCHES "^${CPACK_DEBIAN_LIBRARY_PACKAGE_NAME}_.*\\.deb$")
    continue()
  endif()
  set(tree ${package}.tree)
  file(REMOVE_RECURSE ${tree})
  execute_process(COMMAND dpkg-deb --raw-extract ${package} ${tree} COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE ${tree}/DEBIAN/postinst ${tree}/DEBIAN/postrm)
  execute_process(COMMAND dpkg-deb --root-owner-group --build ${tree} ${package}
                  OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE_RECURSE ${tree})
endforeach()
