/*
 * Builds a button whose picture follows the poem's favourite state in the learning record.
 */
#include "record/favourite_button.h"

#include "app/game_util.h"
#include "record/the_record.h"

namespace {

const char* pictureFor(bool on) {
    return on ? "btn_favourite_on.png" : "btn_favourite.png";
}

}  // namespace

std::shared_ptr<stage::Button> makeFavouriteButton(const PoemRef& poem) {
    auto button = stage::Button::create(pictureFor(theRecord().isFavourite(poem)));
    button->setTouchEnabled(true);
    // The listener is the button's own, so it never outlives it.
    stage::Button* self = button.get();
    button->addClickEventListener([self, poem](stage::Widget*) {
        GameUtil::playButtonEffect();
        // The state is read from the record at each click, and the picture changes only after
        // setFavourite() reports success, so a failed write leaves the old picture.
        const bool on = !theRecord().isFavourite(poem);
        if (theRecord().setFavourite(poem, on)) {
            self->loadTextures(pictureFor(on), "", "");
        }
    });
    return button;
}
