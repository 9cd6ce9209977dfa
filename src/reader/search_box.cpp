/*
 * Builds a search criterion's edit box from the look of its screen and the caller's font size,
 * texts and delegate. The box comes back without a parent, place or tag, so the caller sets these
 * before it is used.
 */
#include "reader/search_box.h"

using namespace stage;

std::shared_ptr<EditBox> makeSearchBox(const SearchBoxLook& look, int fontSize,
                                       const std::string& placeholder, EditBoxDelegate* delegate,
                                       const std::string& text) {
    auto box = EditBox::create(look.size, look.picture);
    box->setFont("Marker Felt", float(fontSize));
    box->setFontColor(Color3B::black());
    box->setPlaceHolder(placeholder);
    box->setPlaceholderFontColor(Color3B{128, 128, 128});
    box->setPlaceholderFontSize(float(fontSize));
    box->setMaxLength(look.maxLength);
    box->setInputMode(EditBox::InputMode::SingleLine);
    box->setDelegate(delegate);
    box->setTouchEnabled(true);
    box->setText(text);
    return box;
}
