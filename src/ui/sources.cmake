list(APPEND KAVRO_UI_SOURCES
    ui/AnimationClock.cpp
    ui/QorUiTicker.cpp
    ui/SmoothstepFade.cpp
    ui/StackBlur.cpp
    ui/ShadowCache.cpp
    ui/PanelPainter.cpp
    ui/RoundedCorners.cpp
    ui/EmbeddedTypefaces.cpp
    ui/EmbeddedFontsLookAndFeel.cpp
    ui/BarButton.cpp
    ui/EphemeralOverlay.cpp
    ui/GritBackgroundLayer.cpp
    ui/InfoPanel.cpp)
