list(APPEND KAVRO_UI_SOURCES
    rescale/UserSettingsFile.cpp
    rescale/Surface.cpp
    rescale/SurfaceMenu.cpp
    rescale/SurfaceRow.cpp
    rescale/ResizeButton.cpp
    rescale/JoinedUnderlay.cpp
    rescale/Editor.cpp)
