# Read by cpack (CPACK_PROJECT_CONFIG_FILE) before it makes a package, so
# that one source gives the same bytes wherever and whenever it is packed.
# With SOURCE_DATE_EPOCH in its environment cpack gives every file and
# archive member that time, root as owner, and gzip headers no time stamp.
# The time: SOURCE_DATE_EPOCH where the builder has set it; else the last
# commit's time; else, in a source tree without git, the date of the latest
# entry in packaging/changelog.

# days_since_1970 YEAR MONTH DAY OUT: the days from 1970-01-01 to that date
# (proleptic Gregorian calendar, years from 1 on).
function(days_since_1970 year month day out)
  if(month LESS_EQUAL 2)
    math(EXPR year "${year} - 1")
    math(EXPR month_from_march "${month} + 9")
  else()
    math(EXPR month_from_march "${month} - 3")
  endif()
  math(EXPR era "${year} / 400")
  math(EXPR year_of_era "${year} - ${era} * 400")
  math(EXPR day_of_year "(153 * ${month_from_march} + 2) / 5 + ${day} - 1")
  math(EXPR day_of_era "${year_of_era} * 365 + ${year_of_era} / 4 - ${year_of_era} / 100 + ${day_of_year}")
  math(EXPR days "${era} * 146097 + ${day_of_era} - 719468")
  set(${out} ${days} PARENT_SCOPE)
endfunction()

# changelog_epoch FILE OUT: the time of the first trailer line of a Debian
# changelog (" -- NAME <MAIL>  Thu, 24 Dec 2026 12:00:00 +0000"), or "".
function(changelog_epoch file out)
  set(${out} "" PARENT_SCOPE)
  file(STRINGS ${file} trailer REGEX "^ -- .*  [A-Z][a-z][a-z], " LIMIT_COUNT 1)
  set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
  if(NOT trailer MATCHES ", ([0-9][0-9]?) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ([0-9][0-9]):([0-9][0-9]):([0-9][0-9]) ([+-])([0-9][0-9])([0-9][0-9])$")
    return()
  endif()
  set(day ${CMAKE_MATCH_1})
  list(FIND months ${CMAKE_MATCH_2} month)
  set(year ${CMAKE_MATCH_3})
  set(time "${CMAKE_MATCH_4} * 3600 + ${CMAKE_MATCH_5} * 60 + ${CMAKE_MATCH_6}")
  set(zone "${CMAKE_MATCH_7}(${CMAKE_MATCH_8} * 3600 + ${CMAKE_MATCH_9} * 60)")
  if(month LESS 0)
    return()
  endif()
  math(EXPR month "${month} + 1")
  days_since_1970(${year} ${month} ${day} days)
  math(EXPR epoch "${days} * 86400 + ${time} - ${zone}")
  set(${out} ${epoch} PARENT_SCOPE)
endfunction()

set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/repack-packages.cmake)

if(DEFINED ENV{SOURCE_DATE_EPOCH})
  message(STATUS "Packages: file times from SOURCE_DATE_EPOCH ($ENV{SOURCE_DATE_EPOCH})")
  return()
endif()

set(source_dir ${CPACK_NETOMIRU_SOURCE_DIR})
set(epoch "")
set(origin "")
find_program(git git)
if(git)
  # Only the source tree's own repository, not one that happens to hold it.
  execute_process(COMMAND ${git} -C ${source_dir} rev-parse --show-toplevel
    OUTPUT_VARIABLE top_level OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE failed)
  if(NOT failed)
    file(REAL_PATH ${top_level} top_level)
    file(REAL_PATH ${source_dir} real_source_dir)
  endif()
  if(NOT failed AND top_level STREQUAL real_source_dir)
    execute_process(COMMAND ${git} -C ${source_dir} log -1 --format=%ct
      OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    set(origin "the last commit")
  endif()
endif()
if(NOT epoch MATCHES "^[0-9]+$")
  changelog_epoch(${source_dir}/packaging/changelog epoch)
  set(origin "the latest entry of packaging/changelog")
endif()
if(NOT epoch MATCHES "^[0-9]+$")
  message(FATAL_ERROR "No time for the files in the package: no git history and no date in packaging/changelog. "
                      "Set SOURCE_DATE_EPOCH (seconds since 1970) in the environment.")
endif()
message(STATUS "Packages: file times from ${origin} (SOURCE_DATE_EPOCH=${epoch})")
set(ENV{SOURCE_DATE_EPOCH} ${epoch})
