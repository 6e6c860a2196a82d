# SPDX-License-Identifier: GPL-3.0-or-later
# cmake -DSOURCES="a.cpp;b.h;..." -P check_core_includes.cmake
# Fails when a source of the core library includes a header of Qt Widgets or
# Qt Print Support. A plain <QLabel> would not be found on the core's include
# path anyway, but <QtWidgets/QLabel> would.
set(found "")
foreach(source IN LISTS SOURCES)
  if(EXISTS "${source}")
    file(STRINGS "${source}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"](QtWidgets|QtPrintSupport)/")
    foreach(line IN LISTS lines)
      list(APPEND found "${source}: ${line}")
    endforeach()
  endif()
endforeach()
if(found)
  list(JOIN found "\n  " report)
  message(FATAL_ERROR "The core library must not include widget or printer headers:\n  ${report}")
endif()
