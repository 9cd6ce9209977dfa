#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/scene/label.h"
#include "platform/scene/layer.h"
#include "platform/ui/scroll_view.h"

// A reader's poem in its scroll area: the whole text in one label, the area
// as tall as the text needs (never less than its designed size), and, while
// the poem is recited, the line being read lit in a label of its own and
// kept in view. The area stops following while the learner holds the text
// and picks it up again at the next line. With its pinyin shown, a syllable
// stands over every character, the lines cut into rows that fit the area.
class PoemArea {
  public:
    static constexpr float kFollowSeconds = 0.5f;  // one smooth scroll to the next line

    // The area over `parent`, which owns it: `view` and `content` in design
    // units scaled by `sx`, `sy`, lower-left at `lowerLeft`. `label` shows
    // `lines` one under another with an empty line between; its text box
    // height is the least it keeps.
    void build(stage::Node* parent, stage::Vec2 lowerLeft, stage::Size view, stage::Size content,
               float sx, float sy, std::shared_ptr<stage::Label> label,
               std::vector<std::string> lines);
    // When each line begins in the recitation. Times for another number of
    // lines belong to another text: then no line is lit.
    void setLineStarts(std::vector<float> starts);

    // The recitation is at `seconds` (negative: nothing is recited).
    void follow(float seconds);

    // The syllables of each line (see reader_pinyin.h). Syllables for
    // another number of lines belong to another text: then there are none.
    void setPinyin(std::vector<std::string> lineSyllables);
    bool hasPinyin() const { return !pinyin_.empty(); }
    // Shows the syllables over the text, or the text alone again.
    void showPinyin(bool on);
    // Prose: the lines are sentences, and an empty line ends a paragraph. The
    // sentences of a paragraph run on, left-aligned, and the one recited is lit
    // where it lies in its rows.
    void showParagraphs();
    bool pinyinShown() const { return pinyinShown_; }
    // The syllable labels shown: children of the area, alive until it is laid out anew.
    const std::vector<stage::Label*>& syllables() const { return syllables_; }

    // The poem area and label, and the lit line (null when none): children
    // of the scene graph, alive while the reader is.
    stage::ScrollView* view() const { return view_; }
    stage::Label* label() const { return label_; }
    stage::Label* litLine() const { return lit_; }
    int litIndex() const { return shown_; }

    // A stored poem text cut at each `lineBreak`, and the lines as the area shows them.
    static std::vector<std::string> linesOf(const std::string& stored,
                                            const std::string& lineBreak);
    static std::string joined(const std::vector<std::string>& lines);
    static stage::Color3B litColor() { return stage::Color3B(178, 34, 34); }

  private:
    // A line's characters `start` .. `start + count` (code points) on row `row`.
    struct Segment {
        size_t row, start, count;
    };

    // Lays out the lines, each one row, or rows that fit beside their pinyin.
    void layOut();
    void layOutParagraphs(const std::function<bool(const std::string&)>& fits);
    void addRow(std::string row, std::string separator);
    void placeSyllables();
    // The text above row `row` in the label, and the container's points where
    // the row's top and left edge lie; a character's left edge and width.
    std::string textBefore(size_t row) const;
    float rowTop(size_t row) const;
    float rowLeft(size_t row) const;
    std::pair<float, float> characterAt(size_t row, size_t k) const;
    void light(int line);
    void lightSentence(int line);
    void unlight();
    // Scrolls so that the lit line stands a little above the middle of the view.
    void keepInView();

    stage::ScrollView* view_ = nullptr;
    stage::Label* label_ = nullptr;
    stage::Label* lit_ = nullptr;
    stage::LayerColor* band_ = nullptr;
    std::vector<std::string> lines_;
    std::vector<std::string> pinyin_;
    // The rows the label shows, the text before each (the first: the empty
    // line that holds its pinyin), and where each line lies in them.
    std::vector<std::string> rows_;
    std::vector<std::string> seps_;
    std::vector<std::vector<Segment>> segments_;
    std::string lead_;
    bool paragraphs_ = false;
    // A lit sentence's band and label on each of its rows, made as needed.
    std::vector<std::pair<stage::LayerColor*, stage::Label*>> sentenceRows_;
    float leastBox_ = 0;
    bool pinyinShown_ = false;
    std::vector<stage::Label*> syllables_;
    std::vector<float> starts_;
    int shown_ = -1;
};
