/*
 * Turns a poem's lines into the rows of one label in a scroll view and lights the line being
 * recited over it. layOut rebuilds `rows_`, `seps_` and `segments_` together, and lighting,
 * syllable placing and scrolling all work from them. A row is located by measuring the text above
 * it, so the label's string has to stay the exact join of separators and rows. build comes first,
 * since the setters compare their input with its lines; follow then takes the current second and
 * does work only when the line changes.
 */
#include "reader/poem_area.h"

#include <algorithm>
#include <cmath>
#include <map>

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
// The first break ends a row and the second leaves an empty line, which is where the next row's
// syllables stand.
constexpr const char* kLineGap = "\n\n";
// The trainer's pinyin colour; the syllables' size next to the characters',
// the least they give way to, and the label units kept between two of them.
const Color3B kPinyinColor{0, 112, 243};
constexpr float kSyllableScale = 0.55f, kSyllableFloor = 0.42f, kSyllableGap = 4;

// Keeps the label's width, so the text wraps as it does in the label, and lifts only the height
// limit.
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
    // `lineBreak` has to be non-empty, because `at` moves on by its length. A break at the very
    // end yields a last empty line, and an empty text yields one empty line.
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
    // The plain pointer is taken here because the label itself is moved into the panel below.
    label_ = label.get();
    // Read before the panel is made and fitted; layOut hands it back at each fit as the least
    // height.
    leastBox_ = label->getDimensions().height;
    view_ = addTextPanel(parent, lowerLeft, view, content, sx, sy, std::move(label));
    layOut();
}

void PoemArea::setPinyin(std::vector<std::string> lineSyllables) {
    // Nothing is laid out here: new syllables show at the next showPinyin.
    pinyin_ = lineSyllables.size() == lines_.size() ? std::move(lineSyllables)
                                                    : std::vector<std::string>{};
}

void PoemArea::showPinyin(bool on) {
    pinyinShown_ = on && hasPinyin();
    if (view_) {
        layOut();
    }
}

void PoemArea::showParagraphs() {
    paragraphs_ = true;
    label_->setAlignment(TextHAlign::Left, TextVAlign::Top);
    if (view_) {
        layOut();
    }
}

void PoemArea::addRow(std::string row, std::string separator) {
    // The first row drops its separator for `lead_`, which is one break with pinyin and empty
    // without. The text thus never opens with a paragraph gap, yet the first syllables have a line
    // to stand in.
    seps_.push_back(rows_.empty() ? lead_ : std::move(separator));
    rows_.push_back(std::move(row));
}

// Poems: each line one row (or rows that fit, beside pinyin). Prose: the
// sentences of a paragraph run on in rows that fit, a blank line between paragraphs.
void PoemArea::layOut() {
    // The scroll container owns these labels, so they must be taken out before the pointers are
    // forgotten, or they would stay on screen over the new rows.
    for (Label* syllable : syllables_) {
        syllable->removeFromParent();
    }
    syllables_.clear();
    rows_.clear();
    seps_.clear();
    segments_.assign(lines_.size(), {});
    lead_.assign(pinyinShown_ ? 1 : 0, '\n');
    // One character's room to spare: a mark that may not begin a row hangs there.
    const float room = label_->getDimensions().width - label_->getFontSize();
    auto fits = [&](const std::string& row) { return measuredAlone(*label_, row).width <= room; };
    if (paragraphs_) {
        layOutParagraphs(fits);
    } else {
        for (size_t line = 0; line < lines_.size(); ++line) {
            // Without pinyin a long line stays one row and the label wraps it. With pinyin it has
            // to be cut here, since each visible row needs its own empty line above.
            std::vector<std::string> rows = pinyinShown_ ? rowsThatFit(lines_[line], fits)
                                                         : std::vector<std::string>{lines_[line]};
            for (std::string& row : rows) {
                // Comes before addRow, which moves the row away and raises `rows_.size()`; the
                // size read here is the index the row is about to get.
                segments_[line].push_back({rows_.size(), 0, utf8::length(row)});
                addRow(std::move(row), kLineGap);
            }
        }
    }
    std::string text;
    for (size_t row = 0; row < rows_.size(); ++row) {
        text += seps_[row] + rows_[row];
    }
    // The string has to be set before the fit and before placeSyllables, which reads the label's
    // box.
    label_->setString(text);
    fitTextPanel(view_, label_, leastBox_);
    unlight();
    // Makes the next follow light the current line again at its new place, even if the line has
    // not changed.
    shown_ = -1;
    if (pinyinShown_) {
        placeSyllables();
    }
}

void PoemArea::layOutParagraphs(const std::function<bool(const std::string&)>& fits) {
    const std::string rowGap = pinyinShown_ ? kLineGap : "\n";
    for (size_t first = 0; first < lines_.size();) {
        size_t end = first;
        std::string paragraph;
        std::vector<size_t> starts;  // of each sentence, in characters of the paragraph
        for (; end < lines_.size() && !lines_[end].empty(); ++end) {
            starts.push_back(utf8::length(paragraph));
            paragraph += lines_[end];
        }
        // Several empty lines in a row give empty paragraphs, which add no rows and so do not
        // widen the gap.
        if (!paragraph.empty()) {
            size_t at = 0;  // characters of the paragraph in the rows so far
            bool firstRow = true;
            for (std::string& row : rowsThatFit(paragraph, fits)) {
                const size_t length = utf8::length(row);
                for (size_t k = 0; k < starts.size(); ++k) {
                    const size_t from = starts[k], to = from + utf8::length(lines_[first + k]);
                    // The overlap of sentence and row, both in paragraph characters. Sentences of
                    // 5 and 8 characters over rows of 10 and 3: the first gets 0..5 of row one,
                    // the second 5..10 of row one and 0..3 of row two.
                    const size_t a = std::max(from, at), b = std::min(to, at + length);
                    if (a < b) {
                        segments_[first + k].push_back({rows_.size(), a - at, b - a});
                    }
                }
                // A paragraph's first row gets one break more than the rest: two without pinyin,
                // three with it, so the blank line between paragraphs is kept beside the one for
                // syllables.
                addRow(std::move(row), firstRow ? rowGap + "\n" : rowGap);
                firstRow = false;
                // Summing row lengths gives paragraph positions only as long as the rows together
                // hold every character of the paragraph.
                at += length;
            }
        }
        first = end + 1;  // past the empty line that ends the paragraph
    }
}

std::string PoemArea::textBefore(size_t row) const {
    std::string before;
    for (size_t i = 0; i < row; ++i) {
        before += seps_[i] + rows_[i];
    }
    // The row's own separator is included, so appending the row puts it exactly where it stands in
    // the label.
    return before + seps_[row];
}

float PoemArea::rowTop(size_t row) const {
    const float own = measured(*label_, rows_[row]).height;
    // If each text line measures 40, a second row after one row and an empty line has 120 in all
    // less its own 40, so it begins 80 below the label's top; at scale 0.5 that is 40 points. The
    // y axis points up, hence the subtraction.
    const float fromTop = measured(*label_, textBefore(row) + rows_[row]).height - own;
    return label_->getBoundingBox().maxY() - fromTop * label_->getScaleY();
}

float PoemArea::rowLeft(size_t row) const {
    const Rect box = label_->getBoundingBox();
    if (paragraphs_) {
        return box.minX();
    }
    // Poem rows are taken as centred, so the edge lies half the row's scaled width left of the
    // middle; prose was set to left alignment in showParagraphs.
    return box.midX() - measuredAlone(*label_, rows_[row]).width * label_->getScaleX() / 2;
}

// The left edge of character `k` of `row`, and its width, in the container's points.
std::pair<float, float> PoemArea::characterAt(size_t row, size_t k) const {
    // Decoded first because `k` counts code points, while one Chinese character takes three bytes
    // in UTF-8.
    const std::u32string characters = utf8::decode(rows_[row]);
    const float sx = label_->getScaleX();
    const float before = measuredAlone(*label_, utf8::encode(characters.substr(0, k))).width;
    const float own = measuredAlone(*label_, utf8::encode(characters.substr(k, 1))).width;
    return {rowLeft(row) + before * sx, own * sx};
}

// In the empty line above each row, one syllable centred over each character
// (none over a mark), all of a row at one size that keeps them apart.
void PoemArea::placeSyllables() {
    const float sx = label_->getScaleX(), sy = label_->getScaleY();
    const Rect box = label_->getBoundingBox();
    const float fontSize = label_->getFontSize() * kSyllableScale;
    Node* container = view_->getInnerContainer();
    // Gathered by row and not by line, since two sentences can share a row and its syllables have
    // to be fitted together.
    std::map<size_t, std::vector<Label*>> byRow;
    for (size_t line = 0; line < lines_.size(); ++line) {
        const std::map<int, std::string> spelled = splitSyllables(pinyin_[line]);
        if (spelled.size() != utf8::length(lines_[line])) {
            continue;  // a spelling of another text
        }
        // Runs on across the line's segments: a line of 7 characters cut into rows of 5 and 2
        // takes syllables 6 and 7 on the second row.
        int next = 1;
        for (const Segment& segment : segments_[line]) {
            // Half a row above the row's top: with the top at 200 and a scaled height of 40, the
            // syllables are centred at 220.
            const float y =
                rowTop(segment.row) + measured(*label_, rows_[segment.row]).height * sy / 2;
            for (size_t k = segment.start; k < segment.start + segment.count; ++k) {
                const std::string& syllable = spelled.at(next++);
                if (syllable.empty()) {
                    continue;
                }
                const auto [left, width] = characterAt(segment.row, k);
                auto label = Label::createWithSystemFont(syllable, label_->getFontName(), fontSize);
                label->setScale(sx, sy);
                label->setTextColor(kPinyinColor);
                label->setPosition(Vec2(left + width / 2, y));
                byRow[segment.row].push_back(container->add(std::move(label), 3));
            }
        }
    }
    for (auto& [row, shown] : byRow) {
        const float height = measured(*label_, rows_[row]).height * sy;
        // The height depends on the row alone, so the first syllable's y holds for them all.
        const float y = shown.front()->getPositionY();
        fitSyllables(shown, Rect(box.minX(), y - height / 2, box.size.width, height),
                     kSyllableGap * sx, label_->getFontSize() * kSyllableFloor);
        syllables_.insert(syllables_.end(), shown.begin(), shown.end());
    }
}

void PoemArea::setLineStarts(std::vector<float> starts) {
    // With no starts, lineAt gives -1 for every time, and the next follow puts out a line still
    // lit.
    starts_ = starts.size() == lines_.size() ? std::move(starts) : std::vector<float>{};
}

void PoemArea::follow(float seconds) {
    if (!view_) {
        return;
    }
    int line = lineAt(starts_, seconds);
    // Most calls end here. Scrolling only on a change also means a learner who has moved the text
    // is not pulled back in the middle of a line.
    if (line == shown_) {
        return;
    }
    shown_ = line;
    // An empty line has nothing to light, but `shown_` already holds its index, so later calls
    // return early until the line changes.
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
    if (paragraphs_) {
        lightSentence(line);
        return;
    }
    const std::vector<Segment>& segments = segments_[size_t(line)];
    const size_t first = segments.front().row, last = segments.back().row;
    std::string text;
    for (size_t row = first; row <= last; ++row) {
        // Separators between the rows are kept so that the lit text has the same spacing as the
        // text under it; the first row's belongs to `before`.
        text += (row > first ? seps_[row] : "") + rows_[row];
    }
    const std::string before = textBefore(first);
    Size own = measured(*label_, text);
    float fromTop = measured(*label_, before + text).height - own.height;

    const float sx = label_->getScaleX(), sy = label_->getScaleY();
    const Rect box = label_->getBoundingBox();
    const float top = box.maxY() - fromTop * sy;
    // Made once and reused for later lines. The band lies at 1, the lit text at 2 and the
    // syllables at 3, so a band spanning several rows does not cover the pinyin between them.
    if (!lit_) {
        TextStyle style = label_->resolvedStyle();
        auto band = LayerColor::create(kBandColor, kBandOpacity);
        band_ = view_->getInnerContainer()->add(std::move(band), 1);
        // Given the label's width and alignment, the lit text wraps at the same places as the text
        // it covers.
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
    // A text 300 wide gets a band of 324, cut to 320 if the label is that wide, and only then
    // scaled.
    float bandWidth = std::min(own.width + 2 * kBandPadding, label_->getDimensions().width) * sx;
    band_->setContentSize(Size(bandWidth, own.height * sy));
    band_->setPosition(Vec2(box.midX() - bandWidth / 2, top - own.height * sy));
    band_->setVisible(true);
}

// A sentence of prose: its piece of each row it lies on lit over the text, on a band of its own.
void PoemArea::lightSentence(int line) {
    const float sx = label_->getScaleX(), sy = label_->getScaleY();
    const TextStyle style = label_->resolvedStyle();
    const std::vector<Segment>& segments = segments_[size_t(line)];
    Node* container = view_->getInnerContainer();
    for (size_t i = 0; i < segments.size(); ++i) {
        const Segment& s = segments[i];
        // The pairs are kept from sentence to sentence and only the shortfall is made: three rows
        // after two add one pair.
        if (i == sentenceRows_.size()) {
            auto band = LayerColor::create(kBandColor, kBandOpacity);
            auto lit = Label::createWithSystemFont("", label_->getFontName(), style.fontSize);
            lit->setScale(sx, sy);
            lit->setAnchorPoint(Vec2(0, 1));
            lit->setTextColor(litColor());
            sentenceRows_.push_back(
                {container->add(std::move(band), 1), container->add(std::move(lit), 2)});
        }
        const auto [band, lit] = sentenceRows_[i];
        const std::u32string row = utf8::decode(rows_[s.row]);
        const std::string piece = utf8::encode(row.substr(s.start, s.count));
        const float left = characterAt(s.row, s.start).first, top = rowTop(s.row);
        const Size own = measuredAlone(*label_, piece);
        lit->setString(piece);
        lit->setPosition(Vec2(left, top));
        lit->setVisible(true);
        band->setContentSize(Size(own.width * sx + 2 * kBandPadding * sx, own.height * sy));
        band->setPosition(Vec2(left - kBandPadding * sx, top - own.height * sy));
        band->setVisible(true);
    }
    // A sentence on one row after one on three leaves two pairs over, which would otherwise go on
    // showing the old pieces.
    for (size_t i = segments.size(); i < sentenceRows_.size(); ++i) {
        sentenceRows_[i].first->setVisible(false);
        sentenceRows_[i].second->setVisible(false);
    }
    // keepInView scrolls by `lit_`, so a sentence over several rows is followed by its first row.
    lit_ = segments.empty() ? nullptr : sentenceRows_.front().second;
}

// Hides the labels without removing them, so the next line can reuse them.
void PoemArea::unlight() {
    if (lit_) {
        lit_->setVisible(false);
    }
    if (band_) {
        band_->setVisible(false);
    }
    for (auto& [band, lit] : sentenceRows_) {
        band->setVisible(false);
        lit->setVisible(false);
    }
}

void PoemArea::keepInView() {
    const float viewHeight = view_->getContentSize().height;
    const Rect line = lit_->getBoundingBox();
    const float showsTop = viewHeight - view_->getInnerContainerSize().height;
    // Puts the line's middle at 60 percent of the view's height, within the scroll range. For a
    // view of 400 and content of 1000 the range is -600 to 0: a line at 500 gives 240 - 500 =
    // -260, one at 900 gives -660, held at -600, and one at 100 gives 140, held at 0. The min
    // keeps the bounds in order when the content is shorter than the view.
    const float wanted = std::clamp(viewHeight * 0.6f - (line.minY() + line.maxY()) / 2,
                                    std::min(showsTop, 0.f), 0.f);
    const Vec2 now = view_->getInnerContainerPosition();
    // A difference of half a point or less starts no scroll.
    if (std::abs(wanted - now.y) > 0.5f) {
        view_->scrollToOffset(Vec2(now.x, wanted), kFollowSeconds, true);
    }
}
