# SPDX-License-Identifier: GPL-3.0-or-later
#
# The releases, read from NEWS (the one place they are written down): the
# metainfo's <release> entries and the Debian changelog are made from it, so
# that a release is added in one place only.

# protokol_weekday(<out> <year> <month> <day>): the English three-letter name
# of the day of the week, for the date line of a Debian changelog entry.
function(protokol_weekday out year month day)
  # Sakamoto's method; January and February count as months of the year before.
  set(offsets 0 3 2 5 0 3 5 1 4 6 2 4)
  math(EXPR index "${month} - 1")
  list(GET offsets ${index} offset)
  set(y ${year})
  if(month LESS 3)
    math(EXPR y "${y} - 1")
  endif()
  math(EXPR weekday "(${y} + ${y} / 4 - ${y} / 100 + ${y} / 400 + ${offset} + ${day}) % 7")
  set(names Sun Mon Tue Wed Thu Fri Sat)
  list(GET names ${weekday} name)
  set(${out} ${name} PARENT_SCOPE)
endfunction()

# protokol_read_releases(<news> <version> <maintainer>
#                        <metainfo-releases-out> <debian-changelog-out>)
# Reads NEWS: entries begin with "Protokol VERSION (YYYY-MM-DD)", items with
# "* ", continuation lines with two blanks; what comes before the first entry
# is the file's own explanation. Fails unless the newest entry is <version>.
function(protokol_read_releases news version maintainer releases_out changelog_out)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${news})
  # Read whole and split by hand: file(STRINGS) would take a ";" in the text
  # for a list separator.
  file(READ ${news} content)
  string(REPLACE ";" "<semicolon>" content "${content}")
  string(REPLACE "\n" ";" lines "${content}")
  set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
  set(releases "")
  set(changelog "")
  set(first "")
  set(in_entry FALSE)
  # Appends the trailer of the entry being read, if any, to the changelog.
  macro(close_entry)
    if(in_entry)
      string(APPEND changelog "\n -- ${maintainer}  ${entry_date}\n")
    endif()
  endmacro()
  foreach(line IN LISTS lines)
    if(line MATCHES "^Protokol ([0-9][0-9.]*) \\(([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])\\)$")
      close_entry()
      set(entry_version ${CMAKE_MATCH_1})
      set(y ${CMAKE_MATCH_2})
      set(m ${CMAKE_MATCH_3})
      set(d ${CMAKE_MATCH_4})
      if(first STREQUAL "")
        set(first ${entry_version})
      else()
        string(APPEND changelog "\n")
      endif()
      math(EXPR month_index "${m} - 1")
      list(GET months ${month_index} month_name)
      math(EXPR m_number "${m}")
      math(EXPR d_number "${d}")
      protokol_weekday(weekday ${y} ${m_number} ${d_number})
      set(entry_date "${weekday}, ${d} ${month_name} ${y} 12:00:00 +0000")
      string(APPEND releases "    <release version=\"${entry_version}\" date=\"${y}-${m}-${d}\"/>\n")
      string(APPEND changelog "protokol (${entry_version}) unstable; urgency=medium\n\n")
      set(in_entry TRUE)
    elseif(in_entry AND line MATCHES "^\\* (.*)$")
      string(APPEND changelog "  * ${CMAKE_MATCH_1}\n")
    elseif(in_entry AND line MATCHES "^  (.*)$")
      string(APPEND changelog "    ${CMAKE_MATCH_1}\n")
    elseif(in_entry AND NOT line STREQUAL "")
      message(FATAL_ERROR "${news}: a line of an entry is neither an item (\"* \") nor its "
                          "continuation (two blanks): \"${line}\"")
    endif()
  endforeach()
  close_entry()
  if(NOT first STREQUAL version)
    message(FATAL_ERROR "${news}: the newest entry is \"${first}\", not this version "
                        "(${version}); add the release to NEWS first")
  endif()
  string(REGEX REPLACE "\n$" "" releases "${releases}")
  string(REPLACE "<semicolon>" ";" changelog "${changelog}")
  set(${releases_out} "${releases}" PARENT_SCOPE)
  set(${changelog_out} "${changelog}" PARENT_SCOPE)
endfunction()

# protokol_gzip(<input> <output>): compresses as Debian wants documentation
# compressed: the best compression and no name or time stamp in the header, so
# that the same input always gives the same bytes.
function(protokol_gzip input output)
  find_program(PROTOKOL_GZIP gzip REQUIRED)
  execute_process(COMMAND ${PROTOKOL_GZIP} -9nc INPUT_FILE ${input} OUTPUT_FILE ${output}
                  RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "gzip could not compress ${input}: ${result}")
  endif()
endfunction()
