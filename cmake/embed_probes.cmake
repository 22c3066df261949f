# Writes OUTPUT, a C++ source holding the probe catalogue's files under DATA_DIR (probes.csv
# and spectra/*.csv) as raw string literals, for embedded_probe_data.h. Run with cmake -P.
file(GLOB files RELATIVE ${DATA_DIR} ${DATA_DIR}/probes.csv ${DATA_DIR}/spectra/*.csv)
list(SORT files)
set(delimiter "probedata")
set(literals "")
set(table "")
set(index 0)
foreach(name IN LISTS files)
    file(READ ${DATA_DIR}/${name} text)
    string(REPLACE "\r" "" text "${text}")
    string(FIND "${text}" ")${delimiter}\"" clash)
    if(NOT clash EQUAL -1)
        message(FATAL_ERROR "${name} holds the literal's delimiter")
    endif()
    string(APPEND literals "static const char kFile${index}[] = R\"${delimiter}(${text})${delimiter}\";\n")
    string(APPEND table "    {\"${name}\", kFile${index}, sizeof kFile${index} - 1},\n")
    math(EXPR index "${index} + 1")
endforeach()
if(index EQUAL 0)
    message(FATAL_ERROR "no probe data in ${DATA_DIR}")
endif()
file(WRITE ${OUTPUT}.tmp "// Generated from data/probes by cmake/embed_probes.cmake; do not edit.
#include \"embedded_probe_data.h\"

${literals}
const SEmbeddedProbeFile kEmbeddedProbeFiles[] = {
${table}};
const unsigned kEmbeddedProbeFileCount = ${index};
")
file(COPY_FILE ${OUTPUT}.tmp ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.tmp)
