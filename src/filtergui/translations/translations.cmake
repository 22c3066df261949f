# The runtime texts' catalogues: every language's .po is checked and compiled by msgfmt, and
# the compiled catalogues become resources of vo_core (RCDATA "FILTERGUI_MO" in the language).
find_program(FILTERGUI_MSGFMT msgfmt REQUIRED)

set(FILTERGUI_TRANSLATIONS_DIR ${CMAKE_CURRENT_LIST_DIR})
# Catalogue file, LANGID: the languages of the dialog templates.
set(FILTERGUI_CATALOGUES cs:1029 de:1031 en:1033 fr:1036 it:1040 ja:1041 pl:1045 ru:1049 id:1057
    zh_CN:2052 es:3082)

function(filtergui_add_translation_resources target)
    set(rc ${CMAKE_CURRENT_BINARY_DIR}/translations.rc)
    set(rc_text "// Generated: the compiled catalogues of the runtime texts.\n")
    set(mo_files)
    foreach(entry ${FILTERGUI_CATALOGUES})
        string(REPLACE ":" ";" parts ${entry})
        list(GET parts 0 name)
        list(GET parts 1 langid)
        set(po ${FILTERGUI_TRANSLATIONS_DIR}/${name}.po)
        set(mo ${CMAKE_CURRENT_BINARY_DIR}/translations/${name}.mo)
        # --check: a format that does not fit the original's conversions fails the build.
        add_custom_command(OUTPUT ${mo}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/translations
            COMMAND ${FILTERGUI_MSGFMT} --check -o ${mo} ${po}
            DEPENDS ${po} VERBATIM)
        list(APPEND mo_files ${mo})
        math(EXPR primary "${langid} & 1023")
        math(EXPR sub "${langid} >> 10")
        string(APPEND rc_text "LANGUAGE ${primary}, ${sub}\nFILTERGUI_MO RCDATA \"${mo}\"\n")
    endforeach()
    file(CONFIGURE OUTPUT ${rc} CONTENT "${rc_text}")
    add_custom_target(${target}_catalogues DEPENDS ${mo_files})
    set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS "${mo_files}")
    target_sources(${target} PRIVATE ${rc})
    add_dependencies(${target} ${target}_catalogues)
endfunction()
