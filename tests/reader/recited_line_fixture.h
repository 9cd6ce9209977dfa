#pragma once

#include <string>
#include <vector>

#include "ancient/ancient_fixture.h"
#include "driver/node_query.h"
#include "reader/poem_area.h"
#include "reader/poem_reader_sence.h"
#include "reader/progress_slider.h"

// Reads what a reader's poem area shows: its label, the lit line, and drives
// the slider and the text the way a finger does.
class RecitedLineFixture : public AncientFixture {
  protected:
    stage::ScrollView* poemArea() {
        auto areas = textAreas();
        return areas.empty() ? nullptr : areas[0];
    }
    stage::Label* poemLabel() { return poemArea() ? areaLabel(poemArea()) : nullptr; }

    // The visible label of the poem area that is not the poem itself; null when none.
    stage::Label* litLine() {
        stage::ScrollView* area = poemArea();
        for (auto& c : area ? area->getInnerContainer()->getChildren() : kNoChildren) {
            auto* l = dynamic_cast<stage::Label*>(c.get());
            if (l && l != poemLabel() && l->isVisible()) {
                return l;
            }
        }
        return nullptr;
    }
    std::string litText() {
        stage::Label* l = litLine();
        return l ? l->getString() : "";
    }
    bool litOnscreen() {
        stage::Label* l = litLine();
        return l && node_query::isOnscreen(*l, platform().director().getWinSize());
    }

    // The running reader's clip position in seconds; negative when no clip is on.
    float clipTime() {
        auto* reader = screen<PoemReaderSence>();
        return reader ? reader->recitation().position() : -1;
    }

    // Holds the slider's thumb, drags it to `ratio` of the track and lets go.
    void seekWithSlider(float ratio) {
        auto* slider = firstOf<ProgressSlider>();
        ASSERT_NE(slider, nullptr);
        float thumb = float(slider->getPercent()) / 100;
        stage::Vec2 from = onSlider(thumb), half = onSlider((thumb + ratio) / 2),
                    to = onSlider(ratio);
        session().down(from.x, from.y);
        session().move(half.x, half.y);
        session().move(to.x, to.y);
        session().up(to.x, to.y);
    }

    // The poem area's middle, in percent of the window.
    stage::Vec2 areaMiddle() {
        stage::Rect box = poemArea()->worldBoundingBox();
        stage::Size win = platform().director().getWinSize();
        return stage::Vec2((box.origin.x + box.size.width / 2) / win.width * 100,
                           (box.origin.y + box.size.height / 2) / win.height * 100);
    }
};
