# The user's guide as HTML, from its Markdown, by cmark-gfm (which writes only to its output):
#   cmake -DCONVERTER=cmark-gfm -DOPTIONS=<its options> -DMARKDOWN=docs/guide.md -DOUTPUT=<file>
#         -P guide_html.cmake
execute_process(COMMAND ${CONVERTER} ${OPTIONS} ${MARKDOWN} OUTPUT_FILE ${OUTPUT}
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${CONVERTER} could not convert ${MARKDOWN}: ${result}")
endif()
