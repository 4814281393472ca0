# What `cmake --install` puts on a system, and the Debian package made of it by cpack.
# Both programs go where Debian keeps games; the manual, the changelog and the copyright go
# where Debian's tools look for them, compressed as they expect.
include(GNUInstallDirs)
set(ALGEBRA_INSTALL_GAMESDIR games CACHE STRING "Where the programs go, below the prefix")
set(ALGEBRA_DOCDIR ${CMAKE_INSTALL_DATADIR}/doc/quarvelin-algebra)

foreach(program algebra algebra-window)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${ALGEBRA_INSTALL_GAMESDIR})
  endif()
endforeach()

# The manual and the changelog, compressed the way Debian does (no name or time stamp in the
# gzip header, so the same sources make the same package); the window program's manual is the
# same page under its own name.
set(ALGEBRA_PACKAGING_OUT ${CMAKE_BINARY_DIR}/packaging)
file(MAKE_DIRECTORY ${ALGEBRA_PACKAGING_OUT})
set(ALGEBRA_COMPRESSED)
foreach(pair "algebra.6;algebra.6.gz" "changelog;changelog.gz")
  list(GET pair 0 source)
  list(GET pair 1 compressed)
  add_custom_command(
    OUTPUT ${ALGEBRA_PACKAGING_OUT}/${compressed}
    COMMAND sh -c "gzip -9nc \"$1\" > \"$2\"" sh ${CMAKE_SOURCE_DIR}/packaging/${source}
            ${ALGEBRA_PACKAGING_OUT}/${compressed}
    DEPENDS ${CMAKE_SOURCE_DIR}/packaging/${source}
    COMMENT "Compressing ${source}"
    VERBATIM)
  list(APPEND ALGEBRA_COMPRESSED ${ALGEBRA_PACKAGING_OUT}/${compressed})
endforeach()
add_custom_target(algebra_packaging_files ALL DEPENDS ${ALGEBRA_COMPRESSED})
file(CREATE_LINK algebra.6.gz ${ALGEBRA_PACKAGING_OUT}/algebra-window.6.gz SYMBOLIC)

install(FILES ${ALGEBRA_PACKAGING_OUT}/algebra.6.gz ${ALGEBRA_PACKAGING_OUT}/algebra-window.6.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${ALGEBRA_PACKAGING_OUT}/changelog.gz packaging/copyright
        DESTINATION ${ALGEBRA_DOCDIR})
install(FILES packaging/quarvelin-algebra.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES packaging/quarvelin-algebra.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES packaging/quarvelin-algebra.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quarvelin-algebra)
set(CPACK_PACKAGE_VENDOR "Quarvelin Algebra team")
set(CPACK_PACKAGE_CONTACT "Quarvelin Algebra team <team@quarvelin.invalid>")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the two programs link, as dpkg-shlibdeps finds them in the binaries.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
                                                GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
# The first line is the summary; each paragraph after it is the long description, as the
# control file holds it (a lone "." is an empty line there).
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "algebra drill for beginners on a PC console screen
Quarvelin Algebra poses addition, subtraction, multiplication and division
problems for learners who are starting algebra. Every problem names three
quantities A, B and C; the screen shows A and C and asks for B. The learner
gets up to three tries per problem, hears a tune for a right answer and a
buzz for a wrong one, and sees a results table at the end.
.
The package holds two programs that show the same 80 by 25 PC screen in
its Monochrome, CGA or EGA/VGA look: algebra runs in a terminal, and
algebra-window opens a desktop window with the EGA/VGA graphics pixel for
pixel.")
include(CPack)

if(BUILD_TESTING)
  # The desktop entry and the software-centre listing as the desktop's own validators read them.
  add_test(NAME packaging_files
           COMMAND sh -c "command -v desktop-file-validate >/dev/null && command -v appstreamcli \
>/dev/null || { echo 'SKIP: install desktop-file-utils and appstream'; exit 77; }
desktop-file-validate \"$1\" && appstreamcli validate --no-net --pedantic \"$2\""
                   sh ${CMAKE_SOURCE_DIR}/packaging/quarvelin-algebra.desktop
                   ${CMAKE_SOURCE_DIR}/packaging/quarvelin-algebra.metainfo.xml)
  set_tests_properties(packaging_files PROPERTIES SKIP_RETURN_CODE 77)
endif()
