# SPDX-License-Identifier: GPL-3.0-or-later
# Installing Protokol as a desktop program (cmake --install) and its Debian
# package (cpack). The version is project()'s; everything here takes it from
# there.
include(GNUInstallDirs)
include(${CMAKE_CURRENT_LIST_DIR}/Releases.cmake)

# Where the project is published, for the metainfo and the package; without
# them (the default) the metainfo names no home page and no screenshot.
set(PROTOKOL_HOMEPAGE "" CACHE STRING "The program's web page (https://...), if it has one")
set(PROTOKOL_SCREENSHOT_URL "" CACHE STRING
    "Where packaging/screenshots/protokol.png is published (https://.../protokol.png)")
set(PROTOKOL_MAINTAINER "Protokol <protokol@example.org>" CACHE STRING
    "Who answers for the package: its Maintainer field and the changelog's signature")

# The releases from NEWS: the metainfo's list and the Debian changelog.
protokol_read_releases(${PROJECT_SOURCE_DIR}/NEWS ${PROJECT_VERSION} "${PROTOKOL_MAINTAINER}"
                       PROTOKOL_RELEASES protokol_changelog)

# For the program to tell which version it is, and which desktop entry is its.
target_compile_definitions(protokol PRIVATE PROTOKOL_VERSION="${PROJECT_VERSION}"
                                            PROTOKOL_DESKTOP_ID="${PROTOKOL_ID}")

# The program, and on Linux its desktop entry and icons and the metainfo for
# software centres. Nothing else is installed: the tests and benchmarks stay
# in the build tree.
install(TARGETS protokol RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The Windows installer and zip: build-win/Protokol-<version>-win64.exe/.zip.
set(PROTOKOL_WINDOWS_PACKAGE Protokol-${PROJECT_VERSION}-win64)
if(WIN32)
  # What the program needs beside it: Qt's libraries (Charts, SVG and
  # Concurrent for the overview window), the plugins it loads (the window
  # system, the style) and the MinGW runtime. Named here rather than found by windeployqt, which a
  # cross-built Qt does not have; the packaging test of the Windows build
  # checks that the installed program starts with exactly these.
  set(protokol_qt_dlls Core Gui Widgets PrintSupport Concurrent Svg Charts)
  foreach(module ${protokol_qt_dlls})
    install(FILES $<TARGET_FILE:Qt6::${module}> DESTINATION ${CMAKE_INSTALL_BINDIR})
  endforeach()
  set(protokol_qt_plugins ${PROTOKOL_QT_BIN_DIR}/../plugins)
  install(FILES ${protokol_qt_plugins}/platforms/qwindows.dll
          DESTINATION ${CMAKE_INSTALL_BINDIR}/platforms)
  # Windows' own look for the controls, as the system's other programs have
  # it (without it Qt falls back to the plain "Windows" style). Printing is
  # built into Qt Print Support itself on Windows.
  install(FILES ${protokol_qt_plugins}/styles/qwindowsvistastyle.dll
          DESTINATION ${CMAKE_INSTALL_BINDIR}/styles)
  # The MinGW runtime of the compiler that built the program.
  foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
                    OUTPUT_VARIABLE protokol_runtime_dll OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT IS_ABSOLUTE "${protokol_runtime_dll}" OR NOT EXISTS "${protokol_runtime_dll}")
      set(protokol_runtime_dll ${PROTOKOL_QT_BIN_DIR}/${dll})
    endif()
    install(FILES ${protokol_runtime_dll} DESTINATION ${CMAKE_INSTALL_BINDIR})
  endforeach()
endif()
if(UNIX AND NOT APPLE)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/${PROTOKOL_ID}.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  set(icon_dir ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/icons/${PROTOKOL_ID}.svg
          DESTINATION ${icon_dir}/scalable/apps)
  # The PNGs are rendered from the SVG by packaging/render-icons.sh.
  foreach(size 16 24 32 48 64 128 256)
    install(FILES ${PROJECT_SOURCE_DIR}/packaging/icons/${size}/${PROTOKOL_ID}.png
            DESTINATION ${icon_dir}/${size}x${size}/apps)
  endforeach()
  # Software centres take the home page and the screenshot from the web;
  # an address that leads nowhere is worse than none.
  set(PROTOKOL_METAINFO_URL "")
  if(PROTOKOL_HOMEPAGE)
    set(PROTOKOL_METAINFO_URL "\n  <url type=\"homepage\">${PROTOKOL_HOMEPAGE}</url>")
  endif()
  set(PROTOKOL_METAINFO_SCREENSHOTS "")
  if(PROTOKOL_SCREENSHOT_URL)
    string(CONCAT PROTOKOL_METAINFO_SCREENSHOTS
           "\n  <screenshots>"
           "\n    <screenshot type=\"default\">"
           "\n      <caption>The protocol of one month</caption>"
           "\n      <caption xml:lang=\"cs\">Protokol jednoho měsíce</caption>"
           "\n      <image>${PROTOKOL_SCREENSHOT_URL}</image>"
           "\n    </screenshot>"
           "\n  </screenshots>")
  endif()
  configure_file(${PROJECT_SOURCE_DIR}/packaging/${PROTOKOL_ID}.metainfo.xml
                 ${PROJECT_BINARY_DIR}/${PROTOKOL_ID}.metainfo.xml @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/${PROTOKOL_ID}.metainfo.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  # The manual page in Czech, the program's language, as the default one and
  # in English for English locales; dated by the newest release in NEWS.
  string(REGEX MATCH "date=\"([0-9-]+)\"" release_date "${PROTOKOL_RELEASES}")
  set(PROTOKOL_RELEASE_DATE ${CMAKE_MATCH_1})
  foreach(page "" en)
    set(source ${PROJECT_SOURCE_DIR}/packaging/man/protokol.1.in)
    set(man_dir ${CMAKE_INSTALL_MANDIR}/man1)
    if(page)
      set(source ${PROJECT_SOURCE_DIR}/packaging/man/protokol.${page}.1.in)
      set(man_dir ${CMAKE_INSTALL_MANDIR}/${page}/man1)
    endif()
    set(built ${PROJECT_BINARY_DIR}/man/${page}/protokol.1)
    configure_file(${source} ${built} @ONLY)
    protokol_gzip(${built} ${built}.gz)
    install(FILES ${built}.gz DESTINATION ${man_dir})
  endforeach()
  # The licence as Debian ships it (machine-readable, pointing to the GPL's
  # text in common-licenses) and the releases as a Debian changelog. The
  # folder is named after the package, not after project().
  set(doc_dir ${CMAKE_INSTALL_DATADIR}/doc/protokol)
  file(WRITE ${PROJECT_BINARY_DIR}/changelog "${protokol_changelog}")
  protokol_gzip(${PROJECT_BINARY_DIR}/changelog ${PROJECT_BINARY_DIR}/changelog.gz)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright ${PROJECT_BINARY_DIR}/changelog.gz
          DESTINATION ${doc_dir})
elseif(WIN32)
  # The licences travel with the program: its own, and that of DejaVu Sans,
  # which is built into it.
  install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_BINDIR}
          RENAME LICENSE.txt)
  if(PROTOKOL_BUNDLE_FONTS)
    install(FILES ${PROTOKOL_FONT_LICENSE} DESTINATION ${CMAKE_INSTALL_BINDIR}
            RENAME DejaVu-LICENSE.txt)
  endif()
endif()

# The packaging tests: this build installed into a scratch root, exactly the
# files above and each valid (packaging_install); the program's hardening;
# the Debian package as lintian sees it.
if(PROTOKOL_TESTS AND UNIX AND NOT APPLE)
  add_test(NAME packaging_install
           COMMAND sh ${PROJECT_SOURCE_DIR}/packaging/check-install.sh ${PROJECT_BINARY_DIR})
  set_tests_properties(packaging_install PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 120
                       LABELS packaging)
  # The hardening of the ordinary build, the one packaged; the sanitizers
  # lay out the stack their own way.
  if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang" AND NOT PROTOKOL_SANITIZE AND NOT PROTOKOL_FUZZ)
    add_test(NAME packaging_hardening
             COMMAND sh ${PROJECT_SOURCE_DIR}/packaging/check-hardening.sh $<TARGET_FILE:protokol>)
    set_tests_properties(packaging_hardening PROPERTIES SKIP_RETURN_CODE 77 LABELS packaging)
  endif()
  # The Debian package of this build, as lintian sees it; the package is
  # made from the ordinary build, not from one with the sanitizers.
  if(NOT PROTOKOL_SANITIZE AND NOT PROTOKOL_FUZZ)
    add_test(NAME packaging_lintian
             COMMAND sh ${PROJECT_SOURCE_DIR}/packaging/check-lintian.sh ${PROJECT_BINARY_DIR})
    set_tests_properties(packaging_lintian PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 900
                         LABELS packaging)
  endif()
endif()

# The Windows installer (make windows) under Wine: installed silently for
# the current user into a fresh prefix, the installed program run, its
# overview of the test protocols compared byte for byte with the Linux
# program's (PROTOKOL_LINUX_PROGRAM, where one is built), and uninstalled.
if(PROTOKOL_TESTS AND WIN32)
  set(PROTOKOL_LINUX_PROGRAM "" CACHE FILEPATH
      "The Linux build's protokol, whose overview the installed Windows program's must equal")
  set(protokol_compare "")
  if(PROTOKOL_LINUX_PROGRAM)
    set(protokol_compare ${PROJECT_SOURCE_DIR}/tests/data/protocols ${PROTOKOL_LINUX_PROGRAM})
  endif()
  add_test(NAME packaging_windows_installer
           COMMAND sh ${PROJECT_SOURCE_DIR}/packaging/windows/check-installer.sh
                   ${PROJECT_BINARY_DIR}/${PROTOKOL_WINDOWS_PACKAGE}.exe ${PROJECT_VERSION}
                   ${protokol_compare})
  set_tests_properties(packaging_windows_installer PROPERTIES
    SKIP_RETURN_CODE 77 TIMEOUT 900 LABELS "packaging;windows")
endif()

# The Debian package (make deb). dpkg-shlibdeps finds the Qt and C++ libraries
# the program links, libqt6gui6 among them, which holds the X11 platform
# plugin; what it loads at run time it cannot see: DejaVu Sans, the font of
# the form and of the printed page, and the Wayland platform plugin, without
# which a Wayland desktop runs the program through XWayland. Qt's own Czech
# texts are built into the program.
# The Debian package on Linux; on Windows an installer (NSIS, with a
# template of our own in packaging/windows) and a zip of the same files to run
# unpacked; elsewhere a plain archive of the installed tree.
if(UNIX AND NOT APPLE)
  set(CPACK_GENERATOR DEB)
elseif(WIN32)
  set(CPACK_GENERATOR NSIS ZIP)
  set(CPACK_PACKAGE_FILE_NAME ${PROTOKOL_WINDOWS_PACKAGE})
  set(CPACK_PACKAGE_INSTALL_DIRECTORY Protokol)
  set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
  set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
  set(CPACK_NSIS_MUI_ICON ${PROJECT_SOURCE_DIR}/packaging/icons/${PROTOKOL_ID}.ico)
  set(CPACK_NSIS_MUI_UNIICON ${CPACK_NSIS_MUI_ICON})
  list(APPEND CMAKE_MODULE_PATH ${PROJECT_SOURCE_DIR}/packaging/windows)
else()
  set(CPACK_GENERATOR ZIP)
endif()
set(CPACK_PACKAGE_NAME protokol)
set(CPACK_PACKAGE_VENDOR Protokol)
set(CPACK_PACKAGE_CONTACT "${PROTOKOL_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "sunspot drawing protocol / protokol o zakreslování slunečních skvrn")
set(CPACK_PACKAGE_DESCRIPTION [=[
Protokol is a desktop program for sunspot observing stations, observatories
and single observers. In one window you fill in, save and print the monthly
protocol of sunspot drawings: a header and a grid with one row per day, with
the monthly sums and averages. The interface is Czech.

Protokol je program pro pozorovatelské stanice slunečních skvrn, hvězdárny
i jednotlivé pozorovatele. V jednom okně vyplníte, uložíte a vytisknete
měsíční protokol o zakreslování slunečních skvrn: hlavičku a tabulku s řádkem
pro každý den, s měsíčními součty a průměry.]=])
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
if(PROTOKOL_HOMEPAGE)
  set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${PROTOKOL_HOMEPAGE})
endif()
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
include(CPack)
