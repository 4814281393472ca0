# What `cmake --install` puts on a system; debian/ splits the same files into the terminal
# program's package and the window program's. Both programs go where Debian keeps games; the
# manuals, the changelog and the copyright go where Debian's tools look for them, compressed as
# they expect.
include(GNUInstallDirs)
set(ALGEBRA_INSTALL_GAMESDIR games CACHE STRING "Where the programs go, below the prefix")
set(ALGEBRA_DOCDIR ${CMAKE_INSTALL_DATADIR}/doc/quarvelin-algebra)

# The folders an install makes are written down first, so that the uninstall target
# (cmake/uninstall.cmake) takes them away again with the files.
set(ALGEBRA_CREATED_FOLDERS ${CMAKE_BINARY_DIR}/install_created_folders.txt)
set(ALGEBRA_INSTALL_FOLDERS ${ALGEBRA_INSTALL_GAMESDIR} ${CMAKE_INSTALL_MANDIR}/man6 ${ALGEBRA_DOCDIR}
    ${CMAKE_INSTALL_DATADIR}/applications ${CMAKE_INSTALL_DATADIR}/metainfo
    ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(CODE "
  set(record \"${ALGEBRA_CREATED_FOLDERS}\")
  set(created)
  if(EXISTS \"\${record}\")
    file(STRINGS \"\${record}\" created)
  endif()
  foreach(folder ${ALGEBRA_INSTALL_FOLDERS})
    cmake_path(SET path NORMALIZE \"\$ENV{DESTDIR}/\${CMAKE_INSTALL_PREFIX}/\${folder}\")
    string(REGEX REPLACE \"/$\" \"\" path \"\${path}\")
    while(NOT EXISTS \"\${path}\")
      list(APPEND created \"\${path}\")
      get_filename_component(path \"\${path}\" DIRECTORY)
    endwhile()
  endforeach()
  if(created)
    list(REMOVE_DUPLICATES created)
    list(JOIN created \"\\n\" lines)
    file(WRITE \"\${record}\" \"\${lines}\\n\")
  endif()
")
add_custom_target(uninstall
  COMMAND ${CMAKE_COMMAND} -DMANIFEST=${CMAKE_BINARY_DIR}/install_manifest.txt
          -DCREATED=${ALGEBRA_CREATED_FOLDERS} -P ${CMAKE_SOURCE_DIR}/cmake/uninstall.cmake
  COMMENT "Removing what cmake --install put on this system"
  VERBATIM)

foreach(program algebra algebra-window)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${ALGEBRA_INSTALL_GAMESDIR})
  endif()
endforeach()

# The manual and the changelog, compressed the way Debian does (no name or time stamp in the
# gzip header, so the same sources make the same package). Each program has a manual of its
# own, so each package holds a whole page.
set(ALGEBRA_PACKAGING_OUT ${CMAKE_BINARY_DIR}/packaging)
file(MAKE_DIRECTORY ${ALGEBRA_PACKAGING_OUT})
set(ALGEBRA_COMPRESSED)
foreach(pair "packaging/algebra.6;algebra.6.gz" "packaging/algebra-window.6;algebra-window.6.gz"
        "debian/changelog;changelog.gz")
  list(GET pair 0 source)
  list(GET pair 1 compressed)
  add_custom_command(
    OUTPUT ${ALGEBRA_PACKAGING_OUT}/${compressed}
    COMMAND sh -c "gzip -9nc \"$1\" > \"$2\"" sh ${CMAKE_SOURCE_DIR}/${source}
            ${ALGEBRA_PACKAGING_OUT}/${compressed}
    DEPENDS ${CMAKE_SOURCE_DIR}/${source}
    COMMENT "Compressing ${source}"
    VERBATIM)
  list(APPEND ALGEBRA_COMPRESSED ${ALGEBRA_PACKAGING_OUT}/${compressed})
endforeach()
add_custom_target(algebra_packaging_files ALL DEPENDS ${ALGEBRA_COMPRESSED})

install(FILES ${ALGEBRA_PACKAGING_OUT}/algebra.6.gz ${ALGEBRA_PACKAGING_OUT}/algebra-window.6.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${ALGEBRA_PACKAGING_OUT}/changelog.gz debian/copyright
        DESTINATION ${ALGEBRA_DOCDIR})
install(FILES packaging/quarvelin-algebra.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES packaging/org.quarvelin.algebra.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES packaging/quarvelin-algebra.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

if(BUILD_TESTING)
  # The desktop entry and the software-centre listing as the desktop's own validators read them,
  # the listing in the tree an install makes (its file's name must follow its component's id).
  add_test(NAME packaging_files
           COMMAND sh -c "command -v desktop-file-validate >/dev/null && command -v appstreamcli \
>/dev/null || { echo 'SKIP: install desktop-file-utils and appstream'; exit 77; }
rm -rf \"$3\" && DESTDIR=\"$3\" \"$4\" --install \"$5\" --prefix /usr --component Unspecified >/dev/null &&
desktop-file-validate \"$1\" && appstreamcli validate --no-net --pedantic \"$2\" &&
appstreamcli validate-tree --no-net --pedantic \"$3\""
                   sh ${CMAKE_SOURCE_DIR}/packaging/quarvelin-algebra.desktop
                   ${CMAKE_SOURCE_DIR}/packaging/org.quarvelin.algebra.metainfo.xml
                   ${CMAKE_BINARY_DIR}/installed-tree ${CMAKE_COMMAND} ${CMAKE_BINARY_DIR})
  # An install into a folder of its own (its manifest beside, not over, that of a real install)
  # and the uninstall after it: nothing is left, not even a folder.
  add_test(NAME install_then_uninstall
           COMMAND sh -c "rm -rf \"$1\" && DESTDIR=\"$1\" \"$2\" --install \"$3\" --prefix /usr/local --component Unspecified \
>/dev/null && test -x \"$1/usr/local/games/algebra\" && test -s \"$1/usr/local/share/man/man6/algebra.6.gz\" &&
DESTDIR=\"$1\" \"$2\" -DMANIFEST=\"$3/install_manifest_Unspecified.txt\" -DCREATED=\"$3/install_created_folders.txt\" -P \"$4\" >/dev/null &&
if [ -e \"$1\" ]; then echo 'left behind:'; find \"$1\"; exit 1; fi"
                   sh ${CMAKE_BINARY_DIR}/uninstall-tree ${CMAKE_COMMAND} ${CMAKE_BINARY_DIR}
                   ${CMAKE_SOURCE_DIR}/cmake/uninstall.cmake)
  set_tests_properties(packaging_files PROPERTIES SKIP_RETURN_CODE 77)
  set_tests_properties(packaging_files install_then_uninstall PROPERTIES RESOURCE_LOCK install_manifest)
  add_test(NAME package_version COMMAND sh ${CMAKE_SOURCE_DIR}/packaging/check-version.sh
                                        ${PROJECT_VERSION} ${CMAKE_SOURCE_DIR})
endif()
