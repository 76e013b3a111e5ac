# cmake -DDESIGNER=... -DTITLE_ICON=... -DOUTPUT=... -P make_icon.cmake
# Records designer's title screen, which it shows before its first key, and
# cuts the icons from it into OUTPUT/NxN/apps/varnel.png.
get_filename_component(record ${OUTPUT}/screens ABSOLUTE)
file(REMOVE_RECURSE ${record})
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env VARNEL_UI=script VARNEL_RECORD=${record} ${DESIGNER}
  INPUT_FILE /dev/null OUTPUT_QUIET ERROR_QUIET)
execute_process(COMMAND ${TITLE_ICON} ${record}/0000.json ${OUTPUT} RESULT_VARIABLE status)
file(REMOVE_RECURSE ${record})
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the icon could not be made from designer's title screen")
endif()
