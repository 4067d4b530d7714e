# Installation and the Debian package: the programs, their manual pages and
# bash completion, the copyright and changelog, and the examples.
include(GNUInstallDirs)

set(SUITE_PACKAGE peltrane-suite)
set(SUITE_CONTACT "The PELTRANE suite developers <peltrane-suite@users.noreply.github.com>")
set(SUITE_HOMEPAGE "https://github.com/peltrane-suite/peltrane-suite")

install(TARGETS peltrane corbisal tasselin RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The compiler's notes (.comment) serve no one in an installed program.
install(CODE "
  foreach(program peltrane corbisal tasselin)
    execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
      \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/\${program}\"
      COMMAND_ERROR_IS_FATAL ANY)
  endforeach()")

# Manual pages, the Debian changelog: compressed as Debian ships them
# (gzip -9n: no name or time stamp, so the same page gives the same bytes).
find_program(GZIP gzip REQUIRED)
set(compressed)
function(compress source target)
  add_custom_command(OUTPUT ${target}
    COMMAND ${GZIP} -9n -c ${source} > ${target}
    DEPENDS ${source} VERBATIM)
  set(compressed ${compressed} ${target} PARENT_SCOPE)
endfunction()
file(GLOB man_pages CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/man/*.1)
set(man_gz)
foreach(page IN LISTS man_pages)
  get_filename_component(name ${page} NAME)
  compress(${page} ${PROJECT_BINARY_DIR}/man/${name}.gz)
  list(APPEND man_gz ${PROJECT_BINARY_DIR}/man/${name}.gz)
endforeach()
file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/man ${PROJECT_BINARY_DIR}/packaging)
set(changelog_gz ${PROJECT_BINARY_DIR}/packaging/changelog.Debian.gz)
compress(${PROJECT_SOURCE_DIR}/packaging/changelog ${changelog_gz})
# The user's README (starting the programs, the examples, the manual pages);
# the source's README.md is the developer's.
set(readme_gz ${PROJECT_BINARY_DIR}/packaging/README.gz)
compress(${PROJECT_SOURCE_DIR}/packaging/README ${readme_gz})
add_custom_target(compressed_docs ALL DEPENDS ${compressed})
install(FILES ${man_gz} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

set(suite_docdir ${CMAKE_INSTALL_DATAROOTDIR}/doc/${SUITE_PACKAGE})
install(FILES packaging/copyright ${changelog_gz} ${readme_gz} DESTINATION ${suite_docdir})
install(FILES packaging/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides
        RENAME ${SUITE_PACKAGE})

# One completion script for the three programs, installed once under
# peltrane's name and linked under the other two, so that bash-completion
# loads it on the first Tab of any of them.
set(completions ${CMAKE_INSTALL_DATAROOTDIR}/bash-completion/completions)
install(FILES packaging/completion.bash DESTINATION ${completions} RENAME peltrane)
install(CODE "
  foreach(program corbisal tasselin)
    file(CREATE_LINK peltrane \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${completions}/\${program}\" SYMBOLIC)
  endforeach()")

# The examples: the data files, keystroke scripts and the two shell scripts
# that run them, and nothing a run of them leaves behind.
install(DIRECTORY examples/ DESTINATION ${suite_docdir}/examples
        FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
        FILES_MATCHING PATTERN "*.ME" PATTERN "*.me" PATTERN "*.dat" PATTERN "*.keys")
install(PROGRAMS examples/charts.sh examples/pipeline.sh DESTINATION ${suite_docdir}/examples)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${SUITE_PACKAGE})
set(CPACK_PACKAGE_CONTACT "${SUITE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${SUITE_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "chart program, pop-up calculator and MSP printing utility")
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGE_DESCRIPTION "PELTRANE draws a plain-text table as a bar, scatter or line chart and saves\n\
it as an MSP bitmap or a PNG picture; CORBISAL evaluates calculations on its\n\
command line or in a pop-up over any terminal program; TASSELIN prints MSP\n\
bitmaps on ESC/P dot-matrix printers.")
set(CPACK_STRIP_FILES ON)
# dpkg-shlibdeps lists every library the programs link, with its version.
# SDL2 is loaded only when a window or the sound device is wanted. libpng
# (and zlib with it) is loaded only when a PNG is read (pictures are
# compressed and PNGs written without them), and libvterm when the
# calculator goes resident, so
# dpkg-shlibdeps no longer sees them: they are named here, with the versions
# their shlibs files give.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libpng16-16 (>= 1.6.2-1), zlib1g (>= 1:1.2.3.3.dfsg-1), libvterm0 (>= 0.1.4)")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libsdl2-2.0-0")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "cups-client")
# Every file of the package carries the time of the newest changelog entry
# (SOURCE_DATE_EPOCH, read when cpack runs), so two builds are identical.
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/package_time.cmake)
set(CPACK_SUITE_CHANGELOG ${PROJECT_SOURCE_DIR}/packaging/changelog)
include(CPack)
