# The Debian package, made by CPack from the install rules:
# `cpack --config BUILD/CPackConfig.cmake -B DIR` writes DIR/varnel_<version>_<arch>.deb.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME varnel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${VARNEL_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "analogue filter design and dot-matrix printing of the results")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
if(TARGET varnel_plot)
  # PLplot loads its output drivers at run time, out of sight of shlibdeps.
  set(CPACK_DEBIAN_PACKAGE_DEPENDS plplot-driver-cairo)
endif()
# varnel-design's netlists are for ngspice.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS ngspice)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The summary is the first line of the package's description; this is the rest.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "designer leads an engineer from a tolerance scheme (pass-band and stop-band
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
  string(APPEND CPACK_DEBIAN_PACKAGE_DESCRIPTION "
varnel-design makes the same designs from the command line and exports them
as JSON, a SPICE netlist, the result picture and a parts list.")
endif()

include(CPack)
