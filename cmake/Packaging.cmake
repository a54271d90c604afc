# The Debian package, made by `scripts/package` (cpack -G DEB): everything `cmake --install`
# installs, under /usr, with its dependencies read from the shared libraries it links.

set(QUORVANE_PACKAGE_MAINTAINER "Quorvane developers" CACHE STRING
    "Maintainer field of the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quorvane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Quorvane developers")
set(CPACK_PACKAGE_CONTACT ${QUORVANE_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "archive manager for ZIP files")
set(CPACK_PACKAGE_DESCRIPTION
    "Quorvane opens or creates one ZIP archive at a time, lists its entries in a
sortable list and adds, removes, extracts, views and updates them; it tests
archives and repairs damaged ones. Its own ZIP engine reads and writes ZIP64
and split archives, AES and traditional encryption, and reads deflate,
Deflate64, bzip2, LZMA and zstd entries. The package also holds quorvane-zip,
the engine on the command line.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time, so no shared-library dependency names them: the libraries the
# engine loads when an archive first needs them (crypto, the rarer codecs, ISA-L), and
# Qt's SQLite driver, which the help engine reads its collection with.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libssl3, libbz2-1.0, liblzma5, libzstd1")
if(QUORVANE_ISAL)
  string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", libisal2")
endif()
if(TARGET Qt6::Help)
  string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", libqt6sql6-sqlite")
endif()
# Opening a viewed entry with the desktop's program goes through xdg-open.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")

include(CPack)
