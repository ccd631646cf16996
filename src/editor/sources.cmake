list(APPEND KAVRO_UI_SOURCES
    editor/CreateEditor.cpp
    editor/ParameterListEditor.cpp)
