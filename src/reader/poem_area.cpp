#include "reader/poem_area.h"

#include <algorithm>
#include <cmath>

#include "platform/platform.h"
#include "reader/line_times.h"
#include "reader/text_panel.h"

using namespace stage;

namespace {

const Color3B kBandColor(246, 232, 196);
constexpr uint8_t kBandOpacity = 235;
constexpr float kBandPadding = 12;  // label units on each side of the line
constexpr const char* kLineGap = "\n\n";

Size measured(const Label& label, const std::string& text) {
    TextStyle unbounded = label.resolvedStyle();
    unbounded.dimensions.height = 0;
    return Platform::get().backend().measureText(unbounded, text);
}

}  // namespace

std::vector<std::string> PoemArea::linesOf(const std::string& stored,
                                           const std::string& lineBreak) {
    std::vector<std::string> lines;
    size_t at = 0;
    for (size_t found; (found = stored.find(lineBreak, at)) != std::string::npos;
         at = found + lineBreak.size()) {
        lines.push_back(stored.substr(at, found - at));
    }
    lines.push_back(stored.substr(at));
    return lines;
}

std::string PoemArea::joined(const std::vector<std::string>& lines) {
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i) {
        text += (i ? kLineGap : "") + lines[i];
    }
    return text;
}

void PoemArea::build(Node* parent, Vec2 lowerLeft, Size view, Size content, float sx, float sy,
                     std::shared_ptr<Label> label, std::vector<std::string> lines) {
    lines_ = std::move(lines);
    label->setString(joined(lines_));
    label_ = label.get();
    float leastBox = label->getDimensions().height;
    view_ = addTextPanel(parent, lowerLeft, view, content, sx, sy, std::move(label));
    fitTextPanel(view_, label_, leastBox);
}

void PoemArea::setLineStarts(std::vector<float> starts) {
    starts_ = starts.size() == lines_.size() ? std::move(starts) : std::vector<float>{};
}

void PoemArea::follow(float seconds) {
    if (!view_) {
        return;
    }
    int line = lineAt(starts_, seconds);
    if (line == shown_) {
        return;
    }
    shown_ = line;
    if (line < 0 || lines_[size_t(line)].empty()) {
        unlight();
        return;
    }
    light(line);
    if (!view_->isDragging()) {
        keepInView();
    }
}

void PoemArea::light(int line) {
    const std::string& text = lines_[size_t(line)];
    std::string before;
    for (int i = 0; i < line; ++i) {
        before += lines_[size_t(i)] + kLineGap;
    }
    Size own = measured(*label_, text);
    float fromTop = measured(*label_, before + text).height - own.height;

    const float sx = label_->getScaleX(), sy = label_->getScaleY();
    const Rect box = label_->getBoundingBox();
    const float top = box.maxY() - fromTop * sy;
    if (!lit_) {
        TextStyle style = label_->resolvedStyle();
        auto band = LayerColor::create(kBandColor, kBandOpacity);
        band_ = view_->getInnerContainer()->add(std::move(band), 1);
        auto lit = Label::createWithSystemFont(text, label_->getFontName(), style.fontSize,
                                               Size(style.dimensions.width, 0), style.hAlign,
                                               TextVAlign::Top);
        lit->setScale(sx, sy);
        lit->setAnchorPoint(Vec2(0.5f, 1));
        lit->setTextColor(litColor());
        lit_ = view_->getInnerContainer()->add(std::move(lit), 2);
    }
    lit_->setString(text);
    lit_->setPosition(Vec2(box.midX(), top));
    lit_->setVisible(true);
    float bandWidth = std::min(own.width + 2 * kBandPadding, label_->getDimensions().width) * sx;
    band_->setContentSize(Size(bandWidth, own.height * sy));
    band_->setPosition(Vec2(box.midX() - bandWidth / 2, top - own.height * sy));
    band_->setVisible(true);
}

void PoemArea::unlight() {
    if (lit_) {
        lit_->setVisible(false);
        band_->setVisible(false);
    }
}

void PoemArea::keepInView() {
    const float viewHeight = view_->getContentSize().height;
    const Rect line = lit_->getBoundingBox();
    const float showsTop = viewHeight - view_->getInnerContainerSize().height;
    const float wanted = std::clamp(viewHeight * 0.6f - (line.minY() + line.maxY()) / 2,
                                    std::min(showsTop, 0.f), 0.f);
    const Vec2 now = view_->getInnerContainerPosition();
    if (std::abs(wanted - now.y) > 0.5f) {
        view_->scrollToOffset(Vec2(now.x, wanted), kFollowSeconds, true);
    }
}
