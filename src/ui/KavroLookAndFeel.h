#pragma once

#include "ui/EmbeddedFontsLookAndFeel.h"

// The editor's own look: every text in the embedded typefaces. Set on the editor, so that all
// its children inherit it; the control looks below derive from it.
class KavroLookAndFeel : public EmbeddedFontsLookAndFeel
{
};
