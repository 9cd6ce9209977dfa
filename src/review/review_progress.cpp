// The review screen's pictures of progress: the days in a row with the last
// week's marks, the poems learned per week, and the month's calendar.
#include <algorithm>

#include "data/text_helpers.h"
#include "platform/scene/sprite.h"
#include "record/calendar_day.h"
#include "review/review_layout.h"
#include "review/review_sence.h"

using namespace stage;
using namespace review_layout;

namespace {

const char* const kDayDone = "mark_done.png";
const char* const kDayMissed = "review_day_off.png";
const char* const kWeekBar = "review_week_bar.png";
const char* const kCalendarPanel = "review_calendar_bg.png";
constexpr float kMarkScale = 0.5f;
constexpr int kCalendarZ = 10;

// Positions on the screen are percentages, so these two turn design units into them.
float xOf(float design) {
    return 100 * design / Screen::kDesignWidth;
}
// Counts from the bottom edge, while top_ counts from the top. In the 800-high design 400 gives
// 50.
float yOf(float designFromBottom) {
    return 100 * designFromBottom / Screen::kDesignHeight;
}

}  // namespace

void ReviewSence::addStreak() {
    const float y = take(kStreakHeight);
    const int streak = days_.streak(today_);
    std::string line = text(streak > 0 ? "review_streak" : "review_streak_none");
    string_replace(line, "%d", int2str(streak));
    addLabel(line, "Arial", kLineFontSize + 4, 28, y, 0.5f)->setTextColor(kInk);
    const std::array<bool, 7> week = days_.lastWeek(today_);
    for (size_t i = 0; i < week.size(); ++i) {
        // The seven marks run from 57 to 94.2 percent of the width, the oldest at the left and
        // today at the right.
        addSprite(week[i] ? kDayDone : kDayMissed, 57 + 6.2f * float(i), y, kMarkScale);
    }
    // The whole row takes the tap that opens the month.
    auto row = Node::create();
    row->setContentSize(Size(kListWidth, kStreakHeight));
    row->setAnchorPoint(Vec2(0.5f, 0.5f));
    row->setPosition(at(50, y));
    applyScale(row.get(), 1);
    // The node draws nothing; onTouchBegan() tests touches against its area.
    streakRow_ = add(std::move(row));
}

void ReviewSence::addWeekChart() {
    const float captionY = take(22);
    addLabel(text("review_chart"), "Arial", kLineFontSize - 4, 50, captionY, 0.5f)
        ->setTextColor(kInk);
    // With nothing learned in twelve weeks a hint replaces the bars, and the method ends before
    // their height is taken.
    if (std::all_of(weeks_.begin(), weeks_.end(), [](int n) { return n == 0; })) {
        addLabel(text("review_chart_empty"), "Arial", kLineFontSize, 50, take(kLineHeight), 0.5f)
            ->setTextColor(kHintColour);
        return;
    }
    constexpr float kBarsHeight = 44;
    // take() moves top_ on and returns the middle of the strip, but the bars stand on its lower
    // edge, so the top is kept first.
    const float barsTop = top_;
    // The caption, bars and labels take 22 + 44 + 18 = 84 units, the kChartHeight that
    // visibleRows() sets aside. Change them together.
    take(kBarsHeight);
    const float baseline = kDesignHeight - (barsTop + kBarsHeight);
    const int most = std::max(1, *std::max_element(weeks_.begin(), weeks_.end()));
    for (size_t i = 0; i < weeks_.size(); ++i) {
        const float x = 22 + 5.2f * float(i);
        Sprite* bar = addSprite(kWeekBar, x, yOf(baseline), 1);
        // Anchored at its foot, the bar grows upward from the baseline.
        bar->setAnchorPoint(Vec2(0.5f, 0));
        // An empty week is a stub on the baseline, so the twelve weeks still show.
        const float share = weeks_[i] > 0 ? float(weeks_[i]) / float(most) : 0.06f;
        // The share multiplies the scale addSprite() has already set, so the screen's own scaling
        // is kept. If the best week has 4 poems, a week with 1 gets a quarter of the height.
        bar->setScaleY(bar->getScaleY() * share);
        if (weeks_[i] > 0) {
            // The number stands 8 units over the bar's top, reckoned from kBarsHeight, so the bar
            // picture has to be 44 units high for the two to meet. A share of 0.25 puts it 11 + 8
            // = 19 above the baseline.
            addLabel(int2str(weeks_[i]), "Arial", 22, x, yOf(baseline + kBarsHeight * share + 8),
                     0.5f)
                ->setTextColor(kPlaceColour);
        }
    }
    const float labelsY = take(18);
    addLabel(text("review_chart_first"), "Arial", 20, 22, labelsY, 0.5f)->setTextColor(kHintColour);
    addLabel(text("review_chart_last"), "Arial", 20, 22 + 5.2f * 11, labelsY, 0.5f)
        ->setTextColor(kHintColour);
}

void ReviewSence::showCalendar() {
    auto panel = Node::create();
    // All parts of the calendar become children of this one node, so closeCalendar() can remove
    // them together. A pointer that is not null also tells the touch and back handling that the
    // calendar is open.
    calendar_ = add(std::move(panel), kCalendarZ);
    auto put = [this](std::shared_ptr<Node> node) { calendar_->add(std::move(node)); };
    auto label = [&](const std::string& s, float fontSize, float x, float y, Color3B colour) {
        auto l = Label::createWithSystemFont(s, "Arial", fontSize);
        l->setTextColor(colour);
        l->setPosition(at(x, y));
        applyScale(l.get(), 0.5f);
        put(std::move(l));
    };
    auto sprite = [&](const std::string& picture, float x, float y, float k) {
        auto s = Sprite::create(picture);
        s->setPosition(at(x, y));
        applyScale(s.get(), k);
        put(std::move(s));
    };
    sprite(kCalendarPanel, 50, 50, 1);

    const MonthPage page = monthPageOf(today_);
    std::string title = text("review_calendar_title");
    string_replace(title, "%y", int2str(page.year));
    string_replace(title, "%m", int2str(page.month));
    label(title, 40, 50, yOf(575), kInk);
    // Monday first; the weekday names are one text, split at spaces.
    const std::string names = text("review_weekdays");
    std::vector<std::string> weekdays;
    // A missing space gives npos, which min() turns into the end of the text; the next start then
    // lies past the end and stops the loop. Doubled spaces give empty pieces, which are skipped.
    for (size_t from = 0, next; from <= names.size(); from = next + 1) {
        next = std::min(names.find(" "[0], from), names.size());
        if (next > from) {
            weekdays.push_back(names.substr(from, next - from));
        }
    }
    // Seven columns share 440 units from x 20 on, so the first is centred near 51.4 and the last
    // near 428.6.
    const float columnWidth = 440.0f / 7;
    auto columnX = [&](int c) { return xOf(20 + columnWidth * (float(c) + 0.5f)); };
    for (size_t c = 0; c < weekdays.size() && c < 7; ++c) {
        label(weekdays[c], 28, columnX(int(c)), yOf(535), kHintColour);
    }
    for (int d = 0; d < page.length; ++d) {
        // Blank cells count as cells. With 2 blanks the 1st is in the third column, and the 6th is
        // cell 7: first column of the second row, at height 490 - 52 = 438.
        const int cell = page.leadingBlanks + d;
        const float x = columnX(cell % 7), y = yOf(490 - float(cell / 7) * 52);
        const int day = page.firstDay + d;
        // The mark sits under the number, which stays readable.
        if (days_.has(day)) {
            sprite(kDayDone, x, y - yOf(20), 0.4f);
        }
        label(int2str(d + 1), 30, x, y, day == today_ ? kPlaceColour : kInk);
    }
}

void ReviewSence::closeCalendar() {
    // Clearing the pointer marks the calendar as closed and avoids using a removed node; a call
    // with no calendar open does nothing.
    if (calendar_) {
        calendar_->removeFromParent();
        calendar_ = nullptr;
    }
}
