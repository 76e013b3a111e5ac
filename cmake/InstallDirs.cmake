# Where an installed VARNEL keeps its parts. The programs find their front-end
# modules beside themselves in the build folder and, once installed, in
# VARNEL_MODULE_DIR, written relative to the programs' folder so that an
# installed tree works under any prefix.

# The library folder is the multiarch one where the system has it
# (lib/x86_64-linux-gnu on Debian), under any prefix.
if(CMAKE_LIBRARY_ARCHITECTURE)
  set(CMAKE_INSTALL_LIBDIR lib/${CMAKE_LIBRARY_ARCHITECTURE} CACHE PATH "Object code libraries (LIBDIR)")
endif()
include(GNUInstallDirs)
set(VARNEL_MODULE_DIR ${CMAKE_INSTALL_LIBDIR}/varnel)
# The studio's page (varnel-web), found the same way from the program.
set(VARNEL_PAGE_DIR ${CMAKE_INSTALL_DATADIR}/varnel/web)
file(RELATIVE_PATH VARNEL_MODULE_DIR_FROM_PROGRAMS
  ${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR} ${CMAKE_INSTALL_PREFIX}/${VARNEL_MODULE_DIR})

# The folder users put on their include path: the filter library's public
# headers are below it as varnel/filter/design.h,
# varnel/filter/analysis/response.h, ..., spelt as the sources spell them.
set(VARNEL_INCLUDE_DIR ${CMAKE_INSTALL_INCLUDEDIR})
