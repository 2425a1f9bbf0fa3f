# The Debian package: cpack -G DEB in the build folder makes quillfen_VERSION_ARCH.deb.
set(QUILLFEN_MAINTAINER "the Quillfen authors <quillfen@example.org>"
    CACHE STRING "Maintainer field of the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quillfen)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "the Quillfen authors")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "keyboard-driven price database for buyers of personal computers")
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
     "Quillfen looks up the prices of personal computers by category and search"
     "terms, shows every price of an item with its vendors and their telephone"
     "numbers, and prints reports of a search. It runs full screen in a terminal"
     "of at least 80 by 25 cells and is worked entirely from the keyboard."
     "."
     "The package holds a sample data directory and quillfen-data, which builds"
     "data directories from CSV tables and text files.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${QUILLFEN_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the binaries link are found by dpkg-shlibdeps. A library the program only loads
# at run time is invisible to it and must be named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The print system's library (lp, lp-raw) and the PDF libraries (pdf:) are loaded at run time.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libcups2, libcairo2, libfontconfig1")
# pdf: reports need a monospaced font with every code page 437 character, found through fontconfig.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS fonts-dejavu-core)

# The documentation a Debian package carries: the licence as a machine-readable copyright file,
# and the changelog, compressed as Debian compresses it.
file(READ ${PROJECT_SOURCE_DIR}/LICENSE licence)
string(REGEX MATCH "Copyright \\(c\\) ([^\n]*)" copyright_line "${licence}")
set(QUILLFEN_COPYRIGHT ${CMAKE_MATCH_1})
string(FIND "${licence}" "Permission is hereby granted" permission_start)
string(SUBSTRING "${licence}" ${permission_start} -1 licence_text)
string(STRIP "${licence_text}" licence_text)
# Every line of the text one blank in, an empty line as " .".
string(REPLACE "\n\n" "\n.\n" licence_text "${licence_text}")
string(REPLACE "\n" "\n " QUILLFEN_LICENSE_TEXT " ${licence_text}")
set(debian_docs ${PROJECT_BINARY_DIR}/debian)
configure_file(${CMAKE_CURRENT_LIST_DIR}/debian/copyright.in ${debian_docs}/copyright @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/debian/changelog.in ${debian_docs}/changelog @ONLY)
execute_process(COMMAND gzip -9 -n -c ${debian_docs}/changelog OUTPUT_FILE ${debian_docs}/changelog.gz
                COMMAND_ERROR_IS_FATAL ANY)
install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${debian_docs}/copyright ${debian_docs}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${CMAKE_CURRENT_LIST_DIR}/debian/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
        RENAME quillfen)

# A stripped install (cmake --install --strip, and the package) also drops the compiler's
# version notes, as Debian's own stripping does.
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    foreach(program quillfen quillfen-data)
      execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
                              \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/\${program}\"
                      COMMAND_ERROR_IS_FATAL ANY)
    endforeach()
  endif()")

include(CPack)
