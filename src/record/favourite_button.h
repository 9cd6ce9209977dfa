#pragma once

#include <memory>

#include "platform/ui/button.h"
#include "record/poem_ref.h"

// The favourite toggle of a poem: "btn_favourite.png" while off,
// "btn_favourite_on.png" while on; a click flips it in the learning record.
// The screen places it and adds it where it hides nothing.
std::shared_ptr<stage::Button> makeFavouriteButton(const PoemRef& poem);
