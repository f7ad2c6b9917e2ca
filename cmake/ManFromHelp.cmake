# Writes a man page (section 1) from a program's --help text:
#   cmake -DPROGRAM=path -DNAME=zentor-ctl -DSUMMARY="..." -DOUTPUT=file -P ManFromHelp.cmake
# The first line of the help is the synopsis, the rest the description, kept
# as the program lays it out.
execute_process(COMMAND ${PROGRAM} --help OUTPUT_VARIABLE help RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${PROGRAM} --help ended with ${status}")
endif()
# roff: a backslash is written \e; a line may not begin with a dot or an apostrophe.
string(REPLACE "\\" "\\e" help "${help}")
string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" help "${help}")
string(FIND "${help}" "\n" first)
string(SUBSTRING "${help}" 0 ${first} synopsis)
math(EXPR rest "${first} + 1")
string(SUBSTRING "${help}" ${rest} -1 description)
string(REGEX REPLACE "^usage: " "" synopsis "${synopsis}")
string(TOUPPER "${NAME}" title)
file(WRITE ${OUTPUT} ".TH ${title} 1\n"
     ".SH NAME\n${NAME} \\- ${SUMMARY}\n"
     ".SH SYNOPSIS\n${synopsis}\n"
     ".SH DESCRIPTION\n.nf\n${description}.fi\n")
