#pragma once

#include "platform/backend/backend.h"

// A module's first screen going back: the button effect, then the module
// gate on the stored "savedItemNo" with its music, through `transition`.
void backToGate(stage::TransitionKind transition);
