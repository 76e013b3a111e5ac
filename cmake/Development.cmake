# The filter library for programs outside this tree: the shared library
# itself in the package libvarnel-filter1 (named after its SONAME, as Debian
# has it), and in libvarnel-dev its headers under include/varnel/, the static
# library, the link to the shared one, a CMake package (find_package(varnel), target
# varnel::filter) and a pkg-config file (varnel.pc). The CMake and
# pkg-config files find everything relative to where they are installed, so
# that any prefix works, and so does an unpacked .deb.
include(CMakePackageConfigHelpers)

set(VARNEL_CMAKE_PACKAGE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/varnel)
set(VARNEL_PKGCONFIG_DIR ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

# The public headers, each in its folder below varnel/filter/: what a user
# of the library calls and what those headers include. The others (designer's
# section equations and Newton solver, the families' polynomials, the
# workers' pool, the scheme grid) stay inside the library.
set(VARNEL_PUBLIC_HEADERS
  design.h
  series.h
  analysis.h
  approximation/approximation.h
  approximation/zeros_poles.h
  synthesis/ladder_synthesis.h
  active/active_sections.h
  active/active_cascade.h
  active/section_choice.h
  analysis/cascade_analysis.h
  analysis/cascade_network.h
  analysis/lossy_parts.h
  analysis/network.h
  analysis/network_evaluation.h
  analysis/part_values.h
  analysis/processors.h
  analysis/response.h
  analysis/scattering.h
  analysis/scheme_check.h
  analysis/sensitivity.h
  analysis/standard_fit.h
  analysis/standard_values.h
  analysis/tolerance_yield.h)
foreach(header ${VARNEL_PUBLIC_HEADERS})
  get_filename_component(folder ${header} DIRECTORY)
  install(FILES ${PROJECT_SOURCE_DIR}/filter/${header} DESTINATION ${VARNEL_INCLUDE_DIR}/varnel/filter/${folder}
          COMPONENT development)
endforeach()

set_target_properties(varnel_filter_shared PROPERTIES EXPORT_NAME filter)
set_target_properties(varnel_filter PROPERTIES EXPORT_NAME filter_static)
install(TARGETS varnel_filter varnel_filter_shared EXPORT varnelTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT development
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT library NAMELINK_COMPONENT development)
install(EXPORT varnelTargets NAMESPACE varnel:: DESTINATION ${VARNEL_CMAKE_PACKAGE_DIR} COMPONENT development)

set(config ${CMAKE_BINARY_DIR}/development/varnelConfig.cmake)
file(WRITE ${config} "# varnel::filter (shared) and varnel::filter_static, C++20.\n"
                     "include(\${CMAKE_CURRENT_LIST_DIR}/varnelTargets.cmake)\n")
write_basic_package_version_file(${CMAKE_BINARY_DIR}/development/varnelConfigVersion.cmake
                                 COMPATIBILITY SameMajorVersion)
install(FILES ${config} ${CMAKE_BINARY_DIR}/development/varnelConfigVersion.cmake
        DESTINATION ${VARNEL_CMAKE_PACKAGE_DIR} COMPONENT development)

# The headers need C++20 (std::span), which g++ 12 does not take by default.
file(RELATIVE_PATH VARNEL_PREFIX_FROM_PKGCONFIG
     ${CMAKE_INSTALL_PREFIX}/${VARNEL_PKGCONFIG_DIR} ${CMAKE_INSTALL_PREFIX})
string(REGEX REPLACE "/$" "" VARNEL_PREFIX_FROM_PKGCONFIG "${VARNEL_PREFIX_FROM_PKGCONFIG}")
configure_file(${PROJECT_SOURCE_DIR}/packaging/varnel.pc.in ${CMAKE_BINARY_DIR}/development/varnel.pc @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/development/varnel.pc DESTINATION ${VARNEL_PKGCONFIG_DIR}
        COMPONENT development)

# The library package's control files: the shlibs entry that tells
# dpkg-shlibdeps which package a program linked with the library depends on,
# and the trigger that has ldconfig update its cache.
set(VARNEL_LIBRARY_PACKAGE libvarnel-filter${PROJECT_VERSION_MAJOR})
file(WRITE ${CMAKE_BINARY_DIR}/development/control/shlibs
     "libvarnel_filter ${PROJECT_VERSION_MAJOR} ${VARNEL_LIBRARY_PACKAGE} (>= ${PROJECT_VERSION})\n")
file(WRITE ${CMAKE_BINARY_DIR}/development/control/triggers "activate-noawait ldconfig\n")
set(VARNEL_LIBRARY_CONTROL_FILES
    ${CMAKE_BINARY_DIR}/development/control/shlibs ${CMAKE_BINARY_DIR}/development/control/triggers)
