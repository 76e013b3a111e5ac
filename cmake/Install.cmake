# Install rules: `cmake --install BUILD --prefix PREFIX` gives a working tree
# with the programs in bin/, the front-end modules in VARNEL_MODULE_DIR, and
# the manual pages, desktop entries, icon and documentation in share/.
# Installing and packaging take what the build made; they build nothing
# themselves, so that a package can be made while tests run.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(VARNEL_INSTALLED_PROGRAMS designer picprint obr2png escp2png)
if(TARGET varnel-design)
  list(APPEND VARNEL_INSTALLED_PROGRAMS varnel-design)
endif()
install(TARGETS ${VARNEL_INSTALLED_PROGRAMS} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
set(VARNEL_INSTALLED_MODULES varnel_terminal varnel_window)
if(TARGET varnel_plot)
  list(APPEND VARNEL_INSTALLED_MODULES varnel_plot)
endif()
install(TARGETS ${VARNEL_INSTALLED_MODULES} LIBRARY DESTINATION ${VARNEL_MODULE_DIR})

set(VARNEL_MAINTAINER "VARNEL maintainers <maintainers@users.noreply.c-seed-2fd85164.example>")
add_subdirectory(packaging obj/packaging)
