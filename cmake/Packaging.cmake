# The Debian packages, made by `scripts/package` (cpack -G DEB), one per install component:
#   quorvane-zip (component cli)     the command line, without Qt
#   quorvane     (component window)  the window, its help, desktop integration and the file
#                                    managers' actions, which run quorvane-zip
# Their library dependencies are read from the programs (dpkg-shlibdeps); each carries its
# copyright and its changelog in /usr/share/doc/PACKAGE.

# The default is a placeholder (the reserved .invalid domain): whoever publishes the
# packages gives their own address.
set(_placeholder "Quorvane developers <maintainers@quorvane.invalid>")
set(_doc_string "Maintainer field of the Debian packages, \"NAME <ADDRESS>\" (scripts/package --maintainer)")
set(QUORVANE_PACKAGE_MAINTAINER ${_placeholder} CACHE STRING ${_doc_string})
if(NOT QUORVANE_PACKAGE_MAINTAINER MATCHES "^[^<>]+ <[^<> ]+@[^<> ]+>$")
  # Older build folders keep a Maintainer without an address in their cache.
  message(WARNING "QUORVANE_PACKAGE_MAINTAINER \"${QUORVANE_PACKAGE_MAINTAINER}\" is not \"NAME <ADDRESS>\"; using the placeholder")
  set(QUORVANE_PACKAGE_MAINTAINER ${_placeholder} CACHE STRING ${_doc_string} FORCE)
endif()
# Debian revision of the packages: a changelog.Debian belongs to a package version with one.
set(QUORVANE_PACKAGE_REVISION 1)
set(QUORVANE_PACKAGE_VERSION ${PROJECT_VERSION}-${QUORVANE_PACKAGE_REVISION})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quorvane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Quorvane developers")
set(CPACK_PACKAGE_CONTACT ${QUORVANE_PACKAGE_MAINTAINER})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL cli)
if(QUORVANE_BUILD_GUI)
  list(APPEND CPACK_COMPONENTS_ALL window)
endif()
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${QUORVANE_PACKAGE_REVISION})
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${QUORVANE_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

# Loaded at run time, so no shared-library dependency names them: the libraries the
# engine loads when an archive first needs them (crypto, the rarer codecs, the guess of
# a code page, ISA-L).
set(_engine_loads "libssl3, libbz2-1.0, liblzma5, libzstd1, libuchardet0")
if(QUORVANE_ISAL)
  string(APPEND _engine_loads ", libisal2")
endif()

set(CPACK_DEBIAN_CLI_PACKAGE_NAME quorvane-zip)
set(CPACK_DEBIAN_CLI_PACKAGE_DEPENDS ${_engine_loads})
set(CPACK_DEBIAN_CLI_DESCRIPTION "list, test, extract and write ZIP archives from the command line
quorvane-zip runs one operation of Quorvane's ZIP engine per call, for scripts
and the shell: list, test, extract, add, delete, comment, repair. The engine
reads and writes ZIP64 and split archives, AES and traditional encryption,
and reads deflate, Deflate64, bzip2, LZMA and zstd entries.
.
This package holds the program, its manual page and its bash completion; the
window is in the package quorvane.")

set(CPACK_DEBIAN_WINDOW_PACKAGE_NAME quorvane)
# Qt's SQLite driver, which the help engine reads its collection with, is loaded as a
# plugin; quorvane-zip is what the file managers' actions run.
set(CPACK_DEBIAN_WINDOW_PACKAGE_DEPENDS
    "${_engine_loads}, libqt6sql6-sqlite, quorvane-zip (= ${QUORVANE_PACKAGE_VERSION})")
# Opening a viewed entry with the desktop's program goes through xdg-open; Qt's own
# translations give the standard buttons and file choosers the window's language.
set(CPACK_DEBIAN_WINDOW_PACKAGE_RECOMMENDS "xdg-utils, qt6-translations-l10n")
set(CPACK_DEBIAN_WINDOW_DESCRIPTION "archive manager for ZIP files
Quorvane opens or creates one ZIP archive at a time, lists its entries in a
sortable list and adds, removes, extracts, views and updates them; it tests
archives and repairs damaged ones. Its own ZIP engine reads and writes ZIP64
and split archives, AES and traditional encryption, and reads deflate,
Deflate64, bzip2, LZMA and zstd entries.
.
This package holds the window with its help, its German and French
translations and its menu entry, and the
actions Extract Here, Extract to Folder and Compress to ZIP of the Dolphin,
Nemo and Caja file managers.")

# The copyright file, the changelog and lintian's overrides of each package.
set(_package_names cli quorvane-zip window quorvane)
while(_package_names)
  list(POP_FRONT _package_names _component _package)
  if(NOT _component IN_LIST CPACK_COMPONENTS_ALL)
    continue()
  endif()
  set(_doc ${CMAKE_INSTALL_DATADIR}/doc/${_package})
  set(QUORVANE_CHANGELOG_PACKAGE ${_package})
  configure_file(${PROJECT_SOURCE_DIR}/desktop/changelog.in ${PROJECT_BINARY_DIR}/changelog/${_package}/changelog.Debian @ONLY)
  add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/changelog/${_package}/changelog.Debian.gz
    COMMAND gzip -9nkf ${PROJECT_BINARY_DIR}/changelog/${_package}/changelog.Debian
    DEPENDS ${PROJECT_BINARY_DIR}/changelog/${_package}/changelog.Debian
    VERBATIM)
  add_custom_target(quorvane_changelog_${_component} ALL DEPENDS ${PROJECT_BINARY_DIR}/changelog/${_package}/changelog.Debian.gz)
  install(FILES ${PROJECT_SOURCE_DIR}/desktop/copyright ${PROJECT_BINARY_DIR}/changelog/${_package}/changelog.Debian.gz
          DESTINATION ${_doc} COMPONENT ${_component})
  # lintian's overrides, each with its reason in the file.
  install(FILES ${PROJECT_SOURCE_DIR}/desktop/lintian/${_package}
          DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides COMPONENT ${_component})
endwhile()

include(CPack)
