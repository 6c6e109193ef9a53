# Merges POT into PO_DIR/LANGUAGE.po for each of LANGUAGES (space-separated),
# and drops the texts the program no longer has.
separate_arguments(languages UNIX_COMMAND "${LANGUAGES}")
get_filename_component(tools ${MSGMERGE} DIRECTORY)
foreach(language ${languages})
  execute_process(COMMAND ${MSGMERGE} --quiet --update --backup=none --no-fuzzy-matching
                          ${PO_DIR}/${language}.po ${POT} RESULT_VARIABLE status)
  if(status EQUAL 0)
    execute_process(COMMAND ${tools}/msgattrib --no-obsolete -o ${PO_DIR}/${language}.po ${PO_DIR}/${language}.po
                    RESULT_VARIABLE status)
  endif()
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "merging the texts into ${language}.po failed")
  endif()
endforeach()
