#include "reader/poem_area.h"

#include <algorithm>
#include <cmath>

#include "platform/base/utf8.h"
#include "platform/platform.h"
#include "reader/line_times.h"
#include "reader/pinyin_syllables.h"
#include "reader/rows_that_fit.h"
#include "reader/syllable_fit.h"
#include "reader/text_panel.h"

using namespace stage;

namespace {

const Color3B kBandColor(246, 232, 196);
constexpr uint8_t kBandOpacity = 235;
constexpr float kBandPadding = 12;  // label units on each side of the line
constexpr const char* kLineGap = "\n\n";
// The trainer's pinyin colour; the syllables' size next to the characters',
// the least they give way to, and the label units kept between two of them.
const Color3B kPinyinColor{0, 112, 243};
constexpr float kSyllableScale = 0.55f, kSyllableFloor = 0.42f, kSyllableGap = 4;

Size measured(const Label& label, const std::string& text) {
    TextStyle unbounded = label.resolvedStyle();
    unbounded.dimensions.height = 0;
    return Platform::get().backend().measureText(unbounded, text);
}

// On one line, however wide.
Size measuredAlone(const Label& label, const std::string& text) {
    TextStyle unbounded = label.resolvedStyle();
    unbounded.dimensions = Size(0, 0);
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
    leastBox_ = label->getDimensions().height;
    view_ = addTextPanel(parent, lowerLeft, view, content, sx, sy, std::move(label));
    layOut();
}

void PoemArea::setPinyin(std::vector<std::string> lineSyllables) {
    pinyin_ = lineSyllables.size() == lines_.size() ? std::move(lineSyllables)
                                                    : std::vector<std::string>{};
}

void PoemArea::showPinyin(bool on) {
    pinyinShown_ = on && hasPinyin();
    if (view_) {
        layOut();
    }
}

void PoemArea::layOut() {
    for (Label* syllable : syllables_) {
        syllable->removeFromParent();
    }
    syllables_.clear();
    rows_.clear();
    lineRows_.clear();
    const float room = label_->getDimensions().width;
    auto fits = [&](const std::string& row) { return measuredAlone(*label_, row).width <= room; };
    for (const std::string& line : lines_) {
        const size_t first = rows_.size();
        if (pinyinShown_) {
            for (std::string& row : rowsThatFit(line, fits)) {
                rows_.push_back(std::move(row));
            }
        } else {
            rows_.push_back(line);
        }
        lineRows_.push_back({first, rows_.size() - 1});
    }
    lead_ = pinyinShown_ ? "\n" : "";
    label_->setString(lead_ + joined(rows_));
    fitTextPanel(view_, label_, leastBox_);
    unlight();
    shown_ = -1;
    if (pinyinShown_) {
        placeSyllables();
    }
}

std::string PoemArea::textBefore(size_t row) const {
    std::string before = lead_;
    for (size_t i = 0; i < row; ++i) {
        before += rows_[i] + kLineGap;
    }
    return before;
}

float PoemArea::rowTop(size_t row) const {
    const float own = measured(*label_, rows_[row]).height;
    const float fromTop = measured(*label_, textBefore(row) + rows_[row]).height - own;
    return label_->getBoundingBox().maxY() - fromTop * label_->getScaleY();
}

// In the empty line above each row, one syllable centred over each character
// (none over a mark), all of a row at one size that keeps them apart.
void PoemArea::placeSyllables() {
    const float sx = label_->getScaleX(), sy = label_->getScaleY();
    const Rect box = label_->getBoundingBox();
    const float fontSize = label_->getFontSize() * kSyllableScale;
    Node* container = view_->getInnerContainer();
    for (size_t line = 0; line < lines_.size(); ++line) {
        const std::map<int, std::string> spelled = splitSyllables(pinyin_[line]);
        if (spelled.size() != utf8::length(lines_[line])) {
            continue;  // a spelling of another text
        }
        int next = 1;
        for (size_t row = lineRows_[line].first; row <= lineRows_[line].second; ++row) {
            const std::u32string characters = utf8::decode(rows_[row]);
            const float lineHeight = measured(*label_, rows_[row]).height;
            const float y = rowTop(row) + lineHeight * sy / 2;
            const float left = box.midX() - measuredAlone(*label_, rows_[row]).width * sx / 2;
            std::vector<Label*> shown;
            std::u32string before;
            for (char32_t c : characters) {
                const std::string& syllable = spelled.at(next++);
                const float x = left + (measuredAlone(*label_, utf8::encode(before)).width +
                                        measuredAlone(*label_, utf8::encode(c)).width / 2) *
                                           sx;
                before += c;
                if (syllable.empty()) {
                    continue;
                }
                auto label = Label::createWithSystemFont(syllable, label_->getFontName(), fontSize);
                label->setScale(sx, sy);
                label->setTextColor(kPinyinColor);
                label->setPosition(Vec2(x, y));
                shown.push_back(container->add(std::move(label), 3));
            }
            fitSyllables(shown,
                         Rect(box.minX(), y - lineHeight * sy / 2, box.size.width, lineHeight * sy),
                         kSyllableGap * sx, label_->getFontSize() * kSyllableFloor);
            syllables_.insert(syllables_.end(), shown.begin(), shown.end());
        }
    }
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
    const auto [first, last] = lineRows_[size_t(line)];
    std::string text;
    for (size_t row = first; row <= last; ++row) {
        text += (row > first ? kLineGap : "") + rows_[row];
    }
    const std::string before = textBefore(first);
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
