# The Debian packages, made by CPack from the install rules, one per install
# component: `cpack --config BUILD/CPackConfig.cmake -B DIR` writes
# DIR/varnel_<version>_<arch>.deb (the programs), libvarnel-filter1_... (the
# filter library), libvarnel-dev_... (its development files for C++) and
# python3-varnel_... (the Python module).
# Each package's description starts with its own summary line; no common
# summary is set, so that CPack puts none in front of them.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME varnel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${VARNEL_MAINTAINER}")
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL programs library development)
if(TARGET varnel_python)
  list(APPEND CPACK_COMPONENTS_ALL python)
endif()
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
if(TARGET varnel_plot)
  # PLplot loads its output drivers at run time, out of sight of shlibdeps.
  set(CPACK_DEBIAN_PROGRAMS_PACKAGE_DEPENDS plplot-driver-cairo)
endif()
if(TARGET varnel-web)
  # The studio's plots are drawn by Debian's Chart.js, served from /usr/share/javascript.
  string(JOIN ", " CPACK_DEBIAN_PROGRAMS_PACKAGE_DEPENDS ${CPACK_DEBIAN_PROGRAMS_PACKAGE_DEPENDS} libjs-chart.js)
endif()
# varnel-design's netlists are for ngspice.
set(CPACK_DEBIAN_PROGRAMS_PACKAGE_SUGGESTS ngspice)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_PROGRAMS_PACKAGE_NAME varnel)
set(CPACK_DEBIAN_PROGRAMS_DESCRIPTION "analogue filter design and dot-matrix printing of the results
designer leads an engineer from a tolerance scheme (pass-band and stop-band
attenuation, band edges) to a filter: a passive doubly terminated LC ladder
(low-pass, high-pass, band-pass, band-reject) or an active chain of
Sallen-Key op-amp sections, Butterworth or Chebyshev, and shows the result
as a schematic with its element values. picprint prints the stored result
pictures on an IBM- or EPSON-compatible 9-needle printer.
.
Both programs run on a small substitute of a 1980s PC with an EGA or VGA
display, shown in a terminal, in a desktop window or driven from a file of
keystrokes. The tools obr2png and escp2png turn pictures and printer byte
streams into PNG files.")
if(TARGET varnel-design)
  string(APPEND CPACK_DEBIAN_PROGRAMS_DESCRIPTION "
varnel-design makes the same designs from the command line and exports them
as JSON, a SPICE netlist, the result picture and a parts list.")
endif()

set(CPACK_DEBIAN_LIBRARY_PACKAGE_NAME ${VARNEL_LIBRARY_PACKAGE})
set(CPACK_DEBIAN_LIBRARY_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_LIBRARY_PACKAGE_CONTROL_EXTRA ${VARNEL_LIBRARY_CONTROL_FILES})
# Its ldconfig trigger in place of CPack's maintainer scripts.
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/LibraryPackageScripts.cmake)
set(CPACK_DEBIAN_LIBRARY_DESCRIPTION "analogue filter design library for C++
The filter library of VARNEL: from a tolerance scheme (pass-band and
stop-band attenuation, band edges) to the element values of a doubly
terminated LC ladder (Chebyshev, Butterworth, inverse Chebyshev, elliptic,
Bessel or Legendre), a chain of Sallen-Key sections (Chebyshev or
Butterworth) or a cascade of op-amp sections of any family; the exact
response of a designed filter, the check against its scheme, rounding to
E-series values and the yield under part tolerances.
.
This package holds the shared library; libvarnel-dev has what programs
need to be built with it.")

set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME libvarnel-dev)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS "${VARNEL_LIBRARY_PACKAGE} (= ${PROJECT_VERSION})")
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEVELOPMENT_DESCRIPTION "analogue filter design library for C++ - development files
The filter library of VARNEL: from a tolerance scheme (pass-band and
stop-band attenuation, band edges) to the element values of a doubly
terminated LC ladder (Chebyshev, Butterworth, inverse Chebyshev, elliptic,
Bessel or Legendre), a chain of Sallen-Key sections (Chebyshev or
Butterworth) or a cascade of op-amp sections of any family; the exact
response of a designed filter, the check against its scheme, rounding to
E-series values and the yield under part tolerances.
.
This package holds the C++20 headers, the static library, the link to the
shared one, a CMake package (find_package(varnel), target varnel::filter) and a
pkg-config file (varnel).")

set(CPACK_DEBIAN_PYTHON_PACKAGE_NAME python3-varnel)
set(CPACK_DEBIAN_PYTHON_PACKAGE_SECTION python)
set(CPACK_DEBIAN_PYTHON_PACKAGE_DEPENDS "${VARNEL_PYTHON_DEPENDS}")
set(CPACK_DEBIAN_PYTHON_DESCRIPTION "analogue filter design for Python
The Python module varnel: designs a doubly terminated LC ladder (Chebyshev,
Butterworth, inverse Chebyshev, elliptic, Bessel or Legendre), a chain of
Sallen-Key sections (Chebyshev or Butterworth) or a cascade of op-amp
sections of any family from a tolerance scheme, and analyses it: the
response as NumPy arrays (loss, phase, group delay), the check against the
scheme, standard values rounded or fitted to the scheme, the parts that
matter most and the yield under part tolerances. A ladder or chain is
written and read as the same JSON record as varnel-design's.")

include(CPack)
