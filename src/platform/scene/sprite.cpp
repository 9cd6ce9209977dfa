/*
 * Ties a node to a cached texture and keeps its content size in step with the picture. Once
 * nine-slice is on, the size belongs to the caller and a new texture leaves it alone.
 */
#include "platform/scene/sprite.h"

#include "platform/media/texture_cache.h"
#include "platform/platform.h"

namespace stage {

std::shared_ptr<Sprite> Sprite::create() {
    return std::make_shared<Sprite>();
}

std::shared_ptr<Sprite> Sprite::create(const std::string& name) {
    auto s = create();
    s->setTexture(name);
    return s;
}

std::shared_ptr<Sprite> Sprite::createWithTexture(Texture* texture) {
    auto s = create();
    s->setTexture(texture);
    return s;
}

void Sprite::setTexture(Texture* texture) {
    change(texture_, texture);
    // The texture is held as a plain pointer, so it must outlive its use here.
    picture_ = texture ? texture->path() : std::string();
    if (!nineSlice_) {
        setContentSize(texture ? texture->size() : Size());
    }
}

void Sprite::setTexture(const std::string& name) {
    Texture* t = Platform::exists() ? Platform::get().textures().addImage(name) : nullptr;
    setTexture(t);
    // Set last, because the call above overwrites picture_; the requested name thus remains even
    // when no texture was found.
    picture_ = name;
}

void Sprite::setNineSlice(Rect capInsets, Size size) {
    change(nineSlice_, true);
    change(capInsets_, capInsets);
    setContentSize(size);
}

void Sprite::setPreferredSize(Size size) {
    // A plain sprite ignores this and keeps its size.
    if (nineSlice_) {
        setContentSize(size);
    }
}

void Sprite::inspect(NodeInfo& info) const {
    info.type = "Sprite";
    info.picture = picture_;
}

}  // namespace stage
