// Pixels of the offscreen software renderer: where nodes land, how they are
// cut, tinted and faded.
#include <cmath>

#include <gtest/gtest.h>

#include <SDL_image.h>

#include "platform/backend/sdl/sdl_test_support.h"
#include "platform/scene/label.h"
#include "platform/scene/progress_timer.h"
#include "platform/scene/sprite.h"

using namespace stage;

namespace {

// A node that clips its children to a fixed window rectangle, as scroll and
// list views do.
class ClipBox : public Node {
  public:
    explicit ClipBox(Rect r) : rect_(r) {}
    bool clipsChildren() const override { return true; }
    // Ignores the node's own position, scale and size, so a test can state the cut directly in
    // pixels.
    Rect clippingRect() const override { return rect_; }

  private:
    Rect rect_;
};

}  // namespace

// One row of the placement test. The picture is 20 x 10 in each row; the probes lie a few pixels
// either side of the expected edges, so a box that is shifted, mirrored or wrongly sized misses
// some of them.
struct Placement {
    // Also becomes part of the test's name, so it must stay unique after its punctuation is
    // replaced.
    const char* name;
    Vec2 anchor;
    Vec2 position;
    Vec2 scale;
    // In degrees, clockwise.
    float rotation;
    std::vector<Vec2> covered;  // window pixels, origin bottom-left
    std::vector<Vec2> uncovered;
};

// The fixture already has a base class, so the parameter comes in through the interface class
// instead of TestWithParam.
class PlacementTest : public SdlTest, public ::testing::WithParamInterface<Placement> {};

TEST_P(PlacementTest, SpriteCoversItsBoxWithTheOriginAtTheBottomLeft) {
    const Placement& c = GetParam();
    auto s = scene();
    auto red = Sprite::create(picture("red.png", 20, 10, [](int, int) { return kRed; }));
    red->setAnchorPoint(c.anchor);
    red->setPosition(c.position);
    red->setScale(c.scale.x, c.scale.y);
    red->setRotation(c.rotation);
    s->addChild(red);
    draw(*s);
    // at() counts y up from the bottom of the window, as the scene does.
    for (Vec2 p : c.covered) {
        EXPECT_TRUE(near(at(int(p.x), int(p.y)), kRed))
            << c.name << ": expected red at " << p.x << "," << p.y << ", got "
            << describe(at(int(p.x), int(p.y)));
    }
    for (Vec2 p : c.uncovered) {
        EXPECT_TRUE(near(at(int(p.x), int(p.y)), kBlack))
            << c.name << ": expected nothing at " << p.x << "," << p.y << ", got "
            << describe(at(int(p.x), int(p.y)));
    }
}

// The probes follow from the box: a centre anchor at (100, 200) puts the 20 x 10 picture at x 90
// to 110 and y 195 to 205, so (91, 196) is red and (88, 200) is not. Stretched 3 x 2 from (10, 10)
// it reaches x 70 and y 30; turned by 90 degrees about (100, 150) it spans x 95 to 105 and y 140
// to 160.
INSTANTIATE_TEST_SUITE_P(
    Sprites, PlacementTest,
    ::testing::Values(
        // Bottom-left anchor: the box runs right and up from the position.
        Placement{"bottom-left anchor",
                  {0, 0},
                  {100, 50},
                  {1, 1},
                  0,
                  {{101, 51}, {118, 58}},
                  {{99, 55}, {105, 49}, {105, 61}, {121, 55}}},
        // Centre anchor: the box is centred on the position.
        Placement{"centre anchor",
                  {0.5f, 0.5f},
                  {100, 200},
                  {1, 1},
                  0,
                  {{91, 196}, {108, 204}},
                  {{88, 200}, {112, 200}, {100, 193}, {100, 207}}},
        // Top-right anchor near the window's top edge.
        Placement{"top-right anchor",
                  {1, 1},
                  {200, 300},
                  {1, 1},
                  0,
                  {{181, 291}, {199, 299}},
                  {{178, 295}, {190, 288}}},
        // Stretched 3 x 2 as the layout rule does for a wider window.
        Placement{
            "stretched", {0, 0}, {10, 10}, {3, 2}, 0, {{11, 11}, {68, 28}}, {{72, 20}, {40, 32}}},
        // Turned a quarter clockwise about its centre: 10 wide, 20 tall.
        Placement{"rotated",
                  {0.5f, 0.5f},
                  {100, 150},
                  {1, 1},
                  90,
                  {{97, 141}, {103, 158}},
                  {{93, 150}, {107, 150}}}),
    [](const auto& info) {
        std::string n = info.param.name;
        for (auto& ch : n) {
            // GoogleTest takes only letters, digits and underscores here, so "top-right anchor"
            // becomes "top_right_anchor". The cast matters because isalnum is undefined for a
            // negative char.
            if (!std::isalnum(static_cast<unsigned char>(ch))) {
                ch = '_';
            }
        }
        return n;
    });

TEST_F(SdlTest, FlippedSpritesMirrorTheirPicture) {
    // Left half red, right half blue; the top row of the lower half green.
    auto path = picture("halves.png", 40, 40, [](int x, int y) {
        // The picture's y runs down from its top row, opposite to at(), so y >= 20 is the lower
        // half.
        if (y >= 20) {
            return kGreen;
        }
        return x < 20 ? kRed : kBlue;
    });
    // Two corners on the left side are enough to tell the four cases apart: a flip in x swaps red
    // for blue, and a flip in y swaps the green half with the other.
    struct Case {
        bool flipX, flipY;
        SDL_Color topLeft, bottomLeft;
    } cases[] = {
        {false, false, kRed, kGreen},
        {true, false, kBlue, kGreen},
        {false, true, kGreen, kRed},
        {true, true, kGreen, kBlue},
    };
    for (const auto& c : cases) {
        auto s = scene();
        auto sp = Sprite::create(path);
        sp->setAnchorPoint(Vec2(0, 0));
        sp->setPosition(50, 50);
        sp->setFlippedX(c.flipX);
        sp->setFlippedY(c.flipY);
        s->addChild(sp);
        draw(*s);
        // The sprite fills 50 to 90 both ways, so each probe lies 5 pixels inside a corner.
        EXPECT_TRUE(near(at(55, 85), c.topLeft))
            << c.flipX << c.flipY << " top-left " << describe(at(55, 85));
        EXPECT_TRUE(near(at(55, 55), c.bottomLeft))
            << c.flipX << c.flipY << " bottom-left " << describe(at(55, 55));
    }
}

TEST_F(SdlTest, ClippingCutsChildrenAndNestedClipsIntersect) {
    auto white = picture("white.png", 8, 8, [](int, int) { return kWhite; });
    auto s = scene();
    // The outer clip spans 50 to 150 both ways, the inner one x 100 to 200 and y 0 to 120. Both
    // hold only in x 100 to 150 and y 50 to 120, which is 50 x 70 pixels; replacing the outer clip
    // by the inner one would show more.
    auto outer = std::make_shared<ClipBox>(Rect(50, 50, 100, 100));
    auto inner = std::make_shared<ClipBox>(Rect(100, 0, 100, 120));
    auto big = Sprite::create(white);
    big->setAnchorPoint(Vec2(0, 0));
    big->setScale(25, 37.5f);  // the whole window
    inner->addChild(big);
    outer->addChild(inner);
    s->addChild(outer);
    // A sibling outside every clip is drawn whole.
    auto free = Sprite::create(white);
    free->setAnchorPoint(Vec2(0, 0));
    free->setPosition(0, 250);
    s->addChild(free);
    draw(*s);
    int outside = 0;
    // countOther returns how many pixels in the rectangle differ from the given colour, and puts
    // the number that differ elsewhere into `outside`.
    int inside = countOther(kBlack, Rect(100, 50, 50, 70), &outside);
    EXPECT_EQ(inside, 50 * 70);
    EXPECT_EQ(outside, 8 * 8);  // only the free sprite
    EXPECT_TRUE(near(at(3, 253), kWhite));

    // In a scene frame the drawing and its clips move together.
    draw(*s, Vec2(40, 20));
    // The expected area is the earlier one moved by (40, 20). If the drawing moved and its clip
    // did not, the count would fall short.
    inside = countOther(kBlack, Rect(140, 70, 50, 70), &outside);
    EXPECT_EQ(inside, 50 * 70);
    EXPECT_EQ(outside, 8 * 8);
    EXPECT_TRUE(near(at(43, 273), kWhite));
}

TEST_F(SdlTest, TintAndOpacityReachThePixels) {
    auto white = picture("white.png", 10, 10, [](int, int) { return kWhite; });
    auto s = scene();
    auto tinted = Sprite::create(white);
    tinted->setPosition(20, 20);
    tinted->setColor(Color3B{255, 128, 0});
    s->addChild(tinted);
    auto faded = Sprite::create(white);
    faded->setPosition(60, 20);
    faded->setOpacity(128);
    s->addChild(faded);
    // A parent's opacity passes to its children.
    auto parent = Node::create();
    // Two opacities of 128 multiply: 255 x 128/255 x 128/255 is about 64, the grey expected at
    // (100, 20).
    parent->setOpacity(128);
    auto child = Sprite::create(white);
    child->setPosition(100, 20);
    child->setOpacity(128);
    parent->addChild(child);
    s->addChild(parent);
    // A colour layer's opacity is its own: what it holds is not dimmed.
    auto shade = LayerColor::create(Color3B{0, 0, 255}, 64);
    // The layer covers x 160 to 200, y 0 to 40. Its child is centred at (180, 20) in the window
    // and 10 pixels wide, so the probe at (195, 35) sees the layer alone: blue at 64 over black.
    shade->setContentSize(Size(40, 40));
    shade->setPosition(160, 0);
    auto onShade = Sprite::create(white);
    onShade->setPosition(20, 20);
    shade->addChild(onShade);
    s->addChild(shade);
    draw(*s);
    // The tolerance of 4 allows for rounding in the blending.
    EXPECT_TRUE(near(at(20, 20), SDL_Color{255, 128, 0, 255}, 4)) << describe(at(20, 20));
    EXPECT_TRUE(near(at(60, 20), SDL_Color{128, 128, 128, 255}, 4)) << describe(at(60, 20));
    EXPECT_TRUE(near(at(100, 20), SDL_Color{64, 64, 64, 255}, 4)) << describe(at(100, 20));
    EXPECT_TRUE(near(at(180, 20), kWhite, 4)) << describe(at(180, 20));
    EXPECT_TRUE(near(at(195, 35), SDL_Color{0, 0, 64, 255}, 4)) << describe(at(195, 35));
}

TEST_F(SdlTest, InvisibleNodesAndTheirChildrenDrawNothing) {
    auto white = picture("white.png", 10, 10, [](int, int) { return kWhite; });
    auto s = scene();
    auto hidden = Sprite::create(white);
    hidden->setPosition(50, 50);
    // Set on the parent alone; the child is left visible itself and must vanish because its parent
    // does.
    hidden->setVisible(false);
    auto child = Sprite::create(white);
    hidden->addChild(child);
    s->addChild(hidden);
    // A picture that cannot be found still gives a sprite that can be placed and added; it just
    // paints nothing.
    auto missing = Sprite::create("no-such-picture.png");
    missing->setPosition(100, 100);
    s->addChild(missing);
    draw(*s);
    EXPECT_EQ(countOther(kBlack, Rect(0, 0, kWidth, kHeight)), 0);
}

TEST_F(SdlTest, NineSliceKeepsCornersAndStretchesTheMiddle) {
    // 30 x 30: red 10-pixel corners, green edges, blue centre.
    auto path = picture("panel.png", 30, 30, [](int x, int y) {
        bool edgeX = x < 10 || x >= 20, edgeY = y < 10 || y >= 20;
        if (edgeX && edgeY) {
            return kRed;
        }
        return edgeX || edgeY ? kGreen : kBlue;
    });
    auto s = scene();
    auto panel = Sprite::create(path);
    // The first rectangle is the middle cell within the picture, the second the size to fill. The
    // corners keep their 10 pixels while the middle grows from 10 x 10 to 140 x 80.
    panel->setNineSlice(Rect(10, 10, 10, 10), Size(160, 100));
    panel->setAnchorPoint(Vec2(0, 0));
    panel->setPosition(20, 100);
    s->addChild(panel);
    draw(*s);
    // (40, 120) is the telling probe: were the whole picture stretched to 160 x 100, its red
    // corner would be about 53 x 33 pixels and cover that point.
    struct Probe {
        int x, y;
        SDL_Color want;
    } probes[] = {
        {22, 102, kRed},    {28, 108, kRed},    {178, 102, kRed},  {172, 198, kRed},
        {22, 198, kRed},    {100, 104, kGreen}, {24, 150, kGreen}, {176, 150, kGreen},
        {100, 196, kGreen}, {100, 150, kBlue},  {40, 120, kBlue},  {160, 180, kBlue},
    };
    for (const auto& p : probes) {
        EXPECT_TRUE(near(at(p.x, p.y), p.want)) << p.x << "," << p.y << " want " << describe(p.want)
                                                << " got " << describe(at(p.x, p.y));
    }
    // The panel's colours are all unlike black, so a full count means no pixel of the box was left
    // unpainted.
    EXPECT_EQ(countOther(kBlack, Rect(20, 100, 160, 100)), 160 * 100);
}

TEST_F(SdlTest, NineSliceCellsAbutWithoutASeamAtFractionalScales) {
    // Solid white over blue: any blue pixel well inside the box is a gap between cells.
    auto path = picture("solid.png", 30, 30, [](int, int) { return kWhite; });
    const float scales[] = {0.37f, 0.5f, 0.61f, 0.77f, 0.83f, 1.13f, 1.37f, 1.5f};
    for (float k : scales) {
        auto s = scene();
        auto bg = LayerColor::create(Color3B(0, 0, 255), 255);
        // The lower order puts the blue layer behind the panel.
        s->addChild(bg, -1);
        auto panel = Sprite::create(path);
        // Odd sizes and positions put the cell borders between pixels: at scale 0.5 the first one
        // falls at 7.3 + 5 = 12.3. Rounding each cell by itself could open a gap there.
        panel->setNineSlice(Rect(10, 10, 10, 10), Size(113.3f, 77.7f));
        panel->setAnchorPoint(Vec2(0, 0));
        panel->setPosition(7.3f, 41.6f);
        panel->setScale(k);
        s->addChild(panel);
        draw(*s);
        Rect box = panel->worldBoundingBox();
        // The largest scale ends at 7.3 + 113.3 x 1.5 = 177.25, still inside the 200 wide window;
        // beyond it the loops would probe pixels that do not exist.
        ASSERT_LE(box.maxX(), float(kWidth)) << "the box lies inside the window";
        int seams = 0;
        // One pixel in from each edge, where blending with the outside may show.
        for (int y = int(std::ceil(box.minY())) + 1; y < int(std::floor(box.maxY())) - 1; ++y) {
            // At scale 0.5 the box runs from x 7.3 to 63.95, so the loop checks 9 to 61.
            for (int x = int(std::ceil(box.minX())) + 1; x < int(std::floor(box.maxX())) - 1; ++x) {
                seams += near(at(x, y), kWhite, 60) ? 0 : 1;
            }
        }
        EXPECT_EQ(seams, 0) << "scale " << k;
    }
}

TEST_F(SdlTest, BarProgressShowsThePartItHasReached) {
    auto bar = picture("bar.png", 100, 10, [](int, int) { return kGreen; });
    auto s = scene();
    auto timer = ProgressTimer::create(Sprite::create(bar));
    timer->setType(ProgressTimer::Type::Bar);
    // The midpoint is where the bar grows from and the change rate says along which axis: from the
    // left edge, in x alone, at full height. 30 % of 100 x 10 pixels is the 300 counted below.
    timer->setMidpoint(Vec2(0, 0.5f));
    timer->setBarChangeRate(Vec2(1, 0));
    timer->setPercentage(30);
    timer->setAnchorPoint(Vec2(0, 0));
    timer->setPosition(50, 50);
    s->addChild(timer);
    draw(*s);
    int outside = 0;
    EXPECT_EQ(countOther(kBlack, Rect(50, 50, 30, 10), &outside), 300);
    EXPECT_EQ(outside, 0);
    // The same node changes type between draws, so the second frame must follow the new settings
    // and keep nothing of the bar.
    timer->setType(ProgressTimer::Type::Radial);
    timer->setMidpoint(Vec2(0.5f, 0.5f));
    timer->setPercentage(25);  // clockwise from twelve o'clock: the top-right quarter
    draw(*s);
    // The quarter right of and above the centre (100, 55) is 50 x 5 pixels.
    EXPECT_EQ(countOther(kBlack, Rect(100, 55, 50, 5), &outside), 250);
    EXPECT_LE(outside, 12);  // anti-aliasing along the two edges at most
}

TEST_F(SdlTest, ReversedBarEmptiesTowardsItsFarEnd) {
    // A countdown: filled from the right-hand midpoint, the rest is shown.
    auto bar = picture("bar.png", 100, 10, [](int, int) { return kGreen; });
    auto s = scene();
    auto timer = ProgressTimer::create(Sprite::create(bar));
    timer->setType(ProgressTimer::Type::Bar);
    timer->setMidpoint(Vec2(1, 0));
    timer->setBarChangeRate(Vec2(1, 0));
    // Reversed, the timer shows what the percentage has not reached: at 30 the right-hand 30
    // pixels go and 70 x 10 stay.
    timer->setReverseDirection(true);
    timer->setAnchorPoint(Vec2(0, 0));
    timer->setPosition(50, 50);
    s->addChild(timer);
    int outside = 0;
    timer->setPercentage(0);
    draw(*s);
    EXPECT_EQ(countOther(kBlack, Rect(50, 50, 100, 10), &outside), 1000) << "full at the start";
    timer->setPercentage(30);
    draw(*s);
    EXPECT_EQ(countOther(kBlack, Rect(50, 50, 70, 10), &outside), 700);
    EXPECT_EQ(outside, 0) << "the right-hand 30 % is gone";
    timer->setPercentage(100);
    draw(*s);
    // Counts over the whole window, so a sliver left at either end would be found.
    EXPECT_EQ(countOther(kBlack, Rect(0, 0, kWidth, kHeight)), 0) << "empty at the end";
}

TEST_F(SdlTest, ScreenshotIsAPngOfTheFrame) {
    auto s = scene();
    auto red = Sprite::create(picture("red.png", 20, 20, [](int, int) { return kRed; }));
    red->setAnchorPoint(Vec2(0, 0));
    s->addChild(red);
    draw(*s);
    std::string path = files_.file("shot.png");
    std::string error;
    ASSERT_TRUE(backend().savePng(path, error)) << error;
    SDL_Surface* png = IMG_Load(path.c_str());
    ASSERT_NE(png, nullptr);
    // The loader may choose another pixel layout for the file; converting to ARGB8888 makes the
    // shifts below right whatever it chose.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_ARGB8888, 0);
    EXPECT_EQ(rgba->w, kWidth);
    EXPECT_EQ(rgba->h, kHeight);
    auto pixel = [&](int x, int yTop) {
        // The pitch is a row's length in bytes and may include padding, so it is divided by 4 to
        // step in pixels instead of using the width.
        Uint32 v = static_cast<Uint32*>(rgba->pixels)[yTop * (rgba->pitch / 4) + x];
        return SDL_Color{Uint8(v >> 16), Uint8(v >> 8), Uint8(v), 255};
    };
    // Rows of the file run from the top, so the sprite at the window's bottom-left is found near
    // the last row; an upside-down picture would fail both probes.
    EXPECT_TRUE(near(pixel(5, kHeight - 5), kRed));  // bottom-left corner
    EXPECT_TRUE(near(pixel(5, 5), kBlack));
    // The conversion made a second surface, so each has to be freed.
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(png);
    std::string missing;
    // The directory does not exist: saving must return false and give a reason, not just leave no
    // file.
    EXPECT_FALSE(backend().savePng(files_.file("no/such/dir/shot.png"), missing));
    EXPECT_FALSE(missing.empty());
}
