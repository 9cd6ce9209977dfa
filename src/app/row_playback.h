#pragma once

#include <array>
#include <functional>
#include <string>

#include "platform/base/geometry.h"

namespace stage {
class Node;
class Sprite;
class Texture;
}  // namespace stage

// Six rows of a poem (title, author, four lines) recited on the music
// channel, whose playing state tells when a recording has ended. A touched
// row plays once; the start button plays the rows one after another, the
// title again after the last, until it is paused; a resume replays the row
// that was cut off. The screen supplies the rows, their recordings, how a row
// is lit and the start/pause button with its two faces; it keeps its own
// back, next and previous buttons and calls autoPlayStep from its hook.
class RowPlayback {
  public:
    static constexpr int kRows = 6;

    // Rows 1 to 6 are at [0] to [5].
    struct Rows {
        // Touched by bounding box, in the coordinates of the screen's touches.
        // Owned by the scene graph; they live as long as the screen.
        std::array<stage::Node*, kRows> nodes{};
        std::array<std::string, kRows> recordings;
        // Shows `row` (1 to 6) lit and the five others plain.
        std::function<void(int row)> light;
    };
    struct Button {
        // Owned by the scene graph; lives as long as the screen.
        stage::Sprite* sprite = nullptr;
        // From the texture cache, which outlives every screen.
        stage::Texture* startFace = nullptr;
        stage::Texture* pauseFace = nullptr;
    };

    void setRows(Rows rows) { rows_ = std::move(rows); }
    void setButton(Button button) { button_ = button; }
    // Called when auto-play has played the last row to its end.
    void setRoundEndHandler(std::function<void()> handler) { onRoundEnd_ = std::move(handler); }

    // Stops what the music channel plays, plays the row's recording once on
    // it (whatever the sound switches say) and lights the row.
    void playOneRow(int row);
    // The periodic hook's work: while auto-playing and the channel is quiet,
    // the next row plays and the one after becomes next.
    void autoPlayStep();
    // A touch on a row plays that row alone and ends auto-play; a later start
    // goes on from it. False when the point is on no row.
    bool touchRow(stage::Vec2 point);
    // Start, pause or resume. False when the point is not on the button.
    bool touchStartPause(stage::Vec2 point);
    // Stops a playing recording, ends auto-play and shows the start face.
    void cancelAutoPlay();

    // The screen's own buttons, owned by the scene graph, and what each does.
    struct PageButtons {
        const stage::Node* back = nullptr;
        const stage::Node* next = nullptr;
        const stage::Node* previous = nullptr;
        std::function<void()> onBack, onNext, onPrevious;
    };
    // One touch of a six-row screen, one action: the first that the point
    // lies on of back, a row, next and previous, else start/pause. `hit`
    // tells whether the touch lies on a button.
    void touch(stage::Vec2 point, const PageButtons& buttons,
               const std::function<bool(const stage::Node*)>& hit);

    bool isAutoPlaying() const { return autoPlaying_; }
    bool isPaused() const { return paused_; }
    int nextRow() const { return nextRow_; }
    // The row whose node contains the point (1 to 6), or 0.
    int rowAt(stage::Vec2 point) const;

  private:
    void startOrResume();
    void pause();
    void showFace(stage::Texture* face);

    Rows rows_;
    Button button_;
    bool autoPlaying_ = false;
    int nextRow_ = 1;
    bool paused_ = false;
    // The row auto-play started last was the last row.
    bool autoPlayedLast_ = false;
    std::function<void()> onRoundEnd_;
};
