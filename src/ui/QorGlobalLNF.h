#pragma once

#include "ui/EmbeddedFontsLookAndFeel.h"

// Base of the shared looks that are not the editor's own: the embedded typefaces and nothing else.
class QorGlobalLNF : public EmbeddedFontsLookAndFeel
{
};
