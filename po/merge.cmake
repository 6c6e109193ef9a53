# Merges POT into PO_DIR/LANGUAGE.po for each of LANGUAGES (space-separated).
separate_arguments(languages UNIX_COMMAND "${LANGUAGES}")
foreach(language ${languages})
  execute_process(COMMAND ${MSGMERGE} --quiet --update --backup=none --no-fuzzy-matching
                          ${PO_DIR}/${language}.po ${POT} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "msgmerge failed for ${language}.po")
  endif()
endforeach()
