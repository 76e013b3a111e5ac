# Install rules: `cmake --install BUILD --prefix PREFIX` gives a working tree
# with the programs in bin/, the front-end modules in VARNEL_MODULE_DIR, and
# the manual pages, desktop entries, icon and documentation in share/.
# Installing and packaging take what the build made; they build nothing
# themselves, so that a package can be made while tests run.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
# What no rule assigns elsewhere belongs to the programs' package (varnel);
# the library's development files and the Python module have packages of
# their own (components development and python).
set(CMAKE_INSTALL_DEFAULT_COMPONENT_NAME programs)

set(VARNEL_INSTALLED_PROGRAMS designer picprint obr2png escp2png)
if(TARGET varnel-design)
  list(APPEND VARNEL_INSTALLED_PROGRAMS varnel-design)
endif()
if(TARGET varnel-web)
  list(APPEND VARNEL_INSTALLED_PROGRAMS varnel-web)
  # The studio's page; its charting library is Debian's (libjs-chart.js).
  install(FILES ${PROJECT_SOURCE_DIR}/web/page/index.html ${PROJECT_SOURCE_DIR}/web/page/studio.js
                ${PROJECT_SOURCE_DIR}/web/page/studio.css DESTINATION ${VARNEL_PAGE_DIR})
endif()
install(TARGETS ${VARNEL_INSTALLED_PROGRAMS} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
set(VARNEL_INSTALLED_MODULES varnel_terminal varnel_window)
if(TARGET varnel_plot)
  list(APPEND VARNEL_INSTALLED_MODULES varnel_plot)
endif()
install(TARGETS ${VARNEL_INSTALLED_MODULES} LIBRARY DESTINATION ${VARNEL_MODULE_DIR})

include(cmake/Development.cmake)

set(VARNEL_MAINTAINER "VARNEL maintainers <maintainers@users.noreply.c-seed-2fd85164.example>")
add_subdirectory(packaging obj/packaging)

# The library's packages carry the copyright notice and the changelog in a
# documentation folder of their own, as every Debian package does.
set(VARNEL_LIBRARY_PACKAGES "${VARNEL_LIBRARY_PACKAGE}=library" "libvarnel-dev=development")
if(TARGET varnel_python)
  list(APPEND VARNEL_LIBRARY_PACKAGES "python3-varnel=python")
endif()
foreach(entry ${VARNEL_LIBRARY_PACKAGES})
  string(REPLACE "=" ";" entry ${entry})
  list(GET entry 0 package)
  list(GET entry 1 component)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/debian/copyright ${CMAKE_BINARY_DIR}/doc/changelog.gz
          DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package} COMPONENT ${component})
endforeach()
