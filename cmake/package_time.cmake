# Read by cpack before it packs: SOURCE_DATE_EPOCH is the time of the newest
# entry of packaging/changelog, as in Debian's own builds, so that every file
# and archive member of the package carries that time and two builds of one
# source give the same bytes. A SOURCE_DATE_EPOCH already set is kept.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  find_program(DPKG_PARSECHANGELOG dpkg-parsechangelog)
  if(DPKG_PARSECHANGELOG)
    execute_process(COMMAND ${DPKG_PARSECHANGELOG} -l "${CPACK_SUITE_CHANGELOG}" -S Timestamp
                    OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE status)
  else()
    # The date of the first trailer line, " -- NAME <MAIL>  DATE".
    file(STRINGS "${CPACK_SUITE_CHANGELOG}" trailer REGEX "^ -- " LIMIT_COUNT 1)
    string(REGEX REPLACE "^ -- .*>  " "" date "${trailer}")
    execute_process(COMMAND date -u -d "${date}" +%s
                    OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE status)
  endif()
  if(NOT status EQUAL 0 OR NOT epoch MATCHES "^[0-9]+$")
    message(FATAL_ERROR "no date in ${CPACK_SUITE_CHANGELOG}: the package time is unknown")
  endif()
  set(ENV{SOURCE_DATE_EPOCH} "${epoch}")
endif()
