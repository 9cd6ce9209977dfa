/*
 * Drives the poem readers with simulated frames, taps and drags, and compares the laid-out labels
 * and containers with text measured afresh. Each test looks up a poem id by SQL, opens a reader
 * scene for it, and only then fetches areas and labels, because a replaced scene brings its own
 * nodes. The recitation test ties together the clip's time, the line starts read from
 * clip_lines.txt and the text lit at that moment.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "platform/system/file_utils.h"
#include "platform/system/text_store.h"
#include "reader/line_times.h"
#include "reader/recited_line_fixture.h"

// The readers on the full collections: every poem whole, commentary pages
// as tall as their texts, unknown authors named, and the recited line of a
// long poem kept in view.
namespace {

// The parts add up to 0.126 s, the most the light may trail a line's start: for a line starting at
// 12.0 s, lighting up to 12.126 s passes.
constexpr float kHook = 0.1f + 0.025f + 1e-3f;

class WholePoemTest : public RecitedLineFixture {
  protected:
    void SetUp() override {
        // A skip or a fatal failure in SetUp keeps the test body from running, so every body may
        // count on a started app showing the menu.
        if (fullResourceDir().empty()) {
            GTEST_SKIP() << "the full resource folder is not built";
        }
        start(fullResourceDir());
        ASSERT_TRUE(waitForScreen("MenuSence", 10));
    }

    // The first id of a query's "id" column.
    int idOf(const std::string& database, const std::string& sql) {
        ResourcesDbSqliteManager db(fullResourceDir() + "/");
        // A database that does not open and a query without rows both give -1, so callers can
        // check for an id above 0 before opening a reader.
        if (!db.openSqliteDatebase(database)) {
            return -1;
        }
        QueryResult rows = db.searchData(sql);
        db.closeDataBase();
        // Only the first row counts, so a query's ORDER BY decides which poem is picked. The
        // column must come back as "id", hence the `AS id` in queries on differently named
        // columns.
        return rows.empty() ? -1 : std::stoi(rows[0]["id"]);
    }
    int anthologyPoem(const std::string& title) {
        return idOf("velmora_v3.db",
                    "SELECT D_ID AS id FROM t_shi WHERE D_TITLE = '" + title + "'");
    }

    void openAnthologyReader(int poem) {
        platform().director().replaceScene(Game120DetailSence::createScene(poem));
        // One frame first, because a reader of the same name may already be showing and would
        // satisfy the wait at once.
        session().frame();
        ASSERT_TRUE(waitForScreen("Game120DetailSence"));
    }

    // Zeroing the height lifts the vertical limit and leaves the width alone, so the text wraps as
    // it does on screen and the result is the height it needs.
    stage::Size needed(stage::Label* label) {
        stage::TextStyle unbounded = label->resolvedStyle();
        unbounded.dimensions.height = 0;
        return platform().backend().measureText(unbounded, label->getString());
    }

    // The label's box holds its whole text, the container is the box, and,
    // unless `leastBox` asks for more, no taller than the text.
    void expectFitsExactly(stage::ScrollView* area, float leastBox) {
        stage::Label* label = areaLabel(area);
        ASSERT_NE(label, nullptr);
        float text = needed(label).height;
        // The larger of the two wins: with a least box of 1600, text measuring 900 expects 1600,
        // and text measuring 2300 expects 2300.
        EXPECT_NEAR(label->getDimensions().height, std::max(text, leastBox), 0.5);
        // The label's dimensions are in its own units and the container's are not, so the label's
        // scale has to be applied: 4000 at a scale of 0.5 needs a container of 2000.
        EXPECT_NEAR(area->getInnerContainerSize().height,
                    label->getDimensions().height * label->getScaleY(), 0.5);
        stage::Rect box = label->getBoundingBox();
        // Both edges of the label must lie inside the container, as scrolling cannot bring into
        // view what sticks out of it.
        EXPECT_GE(box.minY(), -0.5);
        EXPECT_LE(box.maxY(), area->getInnerContainerSize().height + 0.5);
    }

    // Drags the text up, a finger's length at a time, held still before it
    // lets go (no flick), until the container stops moving.
    void dragToTheEnd(stage::ScrollView* area) {
        stage::Vec2 mid = areaMiddle();
        for (int n = 0; n < 200; ++n) {
            float before = area->getInnerContainerPosition().y;
            session().down(mid.x, mid.y - 12);
            // Eight small moves carry the finger from 12 below the middle to 12 above it.
            for (float y = mid.y - 9; y <= mid.y + 12; y += 3) {
                session().move(mid.x, y);
            }
            session().wait(0.15);
            session().up(mid.x, mid.y + 12);
            session().wait(0.5);  // a bounce settles
            // At the end a drag only overshoots and bounces back, so the position after settling
            // matches the one before it. Measuring before the bounce is over would look like
            // progress.
            if (std::abs(area->getInnerContainerPosition().y - before) < 0.5f) {
                return;
            }
        }
        // The cap of 200 drags stops a text that never settles from hanging the run. The failure
        // is not fatal, so the caller still makes its own checks.
        ADD_FAILURE() << "the text never stopped moving";
    }
};

TEST_F(WholePoemTest, TheLongestPoemsAreWholeAndTheirLastLineIsReachedByDragging) {
    struct Case {
        const char* what;
        int poem;
        bool anthology;
        const char* lastWords;
    };
    // Ordering by id after the length settles ties, so every run picks the same poem.
    const int ancientLongest =
        idOf("gushici.db", "SELECT id FROM t_shici ORDER BY length(d_content) DESC, id LIMIT 1");
    const std::vector<Case> cases = {
        {"长恨歌", anthologyPoem("长恨歌"), true, "此恨绵绵无绝期。"},
        {"琵琶行", anthologyPoem("琵琶行"), true, "江州司马青衫湿。"},
        {"the second collection's longest", ancientLongest, false, ""},
    };
    // A short poem sets the baseline. Its heights are copied as numbers because its nodes belong
    // to a scene the loop replaces.
    openAnthologyReader(anthologyPoem("登鹳雀楼"));
    const float shortHeight = poemArea()->getInnerContainerSize().height;
    const float shortLabel = poemLabel()->getContentSize().height;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_GT(c.poem, 0);
        if (c.anthology) {
            openAnthologyReader(c.poem);
        } else {
            openAncientReader(c.poem);
        }
        // The recitation is paused first, since following the recited line would move the text
        // while the test drags it.
        ASSERT_TRUE(session().tapNode(c.anthology ? "game120_detail_btn_pause.png"
                                                  : "game630_detail_btn_pause.png"));
        stage::ScrollView* area = poemArea();
        stage::Label* poem = poemLabel();
        ASSERT_NE(poem, nullptr);
        const std::string& text = poem->getString();
        EXPECT_NE(text.find(c.lastWords), std::string::npos);
        // The designed box is the least; a long poem's box grows to its text.
        expectFitsExactly(area, c.anthology ? 4000 : 1600);
        if (c.anthology) {
            EXPECT_GT(poem->getContentSize().height, shortLabel);
            EXPECT_GT(area->getInnerContainerSize().height, shortHeight);
            // Finding the words is not enough: they must also end the text. Both sizes count
            // bytes, so the cut falls exactly where the UTF-8 words begin.
            EXPECT_EQ(text.substr(text.size() - std::string(c.lastWords).size()), c.lastWords);
        }
        dragToTheEnd(area);
        // The container's bottom, where the last line ends, is the view's bottom.
        EXPECT_NEAR(area->getInnerContainerPosition().y, 0, 0.5);
        EXPECT_NEAR(poem->getBoundingBox().minY(), 0, 0.5);
    }
}

TEST_F(WholePoemTest, ACommentaryPageIsAsTallAsItsTextAndNeverLessThanTheView) {
    // The shortest introduction is the case where the view's height, not the text, should decide
    // the size of the box.
    const int shortIntro =
        idOf("velmora_v3.db", "SELECT D_ID AS id FROM t_shi ORDER BY length(D_INTROSHI), D_ID");
    openAnthologyReader(shortIntro);
    auto areas = textAreas();
    ASSERT_EQ(areas.size(), 2u);
    stage::Label* intro = areaLabel(areas[1]);
    // The least box is given in the label's units, so the view's height is divided by the label's
    // scale: a view 600 high at a scale of 0.5 asks for 1200, which fills the view once scaled.
    expectFitsExactly(areas[1], areas[1]->getContentSize().height / intro->getScaleY());

    const int shortPoem =
        idOf("gushici.db", "SELECT id FROM t_shici ORDER BY length(d_yiwen), id LIMIT 1");
    openAncientReader(shortPoem);
    const char* tabs[] = {"game630_detail_thebtn_yiwen_light.png",
                          "game630_detail_thebtn_zhushi.png", "game630_detail_thebtn_shangxi.png",
                          "game630_detail_thebtn_zuozhe.png"};
    for (const char* tab : tabs) {
        SCOPED_TRACE(tab);
        ASSERT_TRUE(session().tapNode(tab));
        // The page is fetched again after each tap, so the checks run on what the tab now shows
        // and not on a node kept from the tab before.
        stage::ScrollView* page = textAreas()[1];
        stage::Label* label = areaLabel(page);
        expectFitsExactly(page, page->getContentSize().height / label->getScaleY());
        // Scrolled as far as it goes, the page ends where its text does.
        page->jumpToBottom();
        EXPECT_NEAR(label->getBoundingBox().minY(), 0, 0.5);
    }
}

TEST_F(WholePoemTest, AnAnonymousPoemNamesItsAuthorUnknownInTheListAndTheReader) {
    // The LEFT JOIN keeps poems whose author id matches no author row; their name is NULL. The
    // second condition adds authors whose name is stored but empty.
    const int anonymous =
        idOf("gushici.db",
             "SELECT s.id AS id FROM t_shici s LEFT JOIN t_author a ON s.fk_author_id = a.id "
             "WHERE a.d_name IS NULL OR a.d_name = '' ORDER BY s.id");
    ASSERT_GT(anonymous, 0);
    const std::string unknown = platform().texts().valueForKey("author_unknown");
    const std::string page = platform().texts().valueForKey("author_unknown_intro");
    EXPECT_EQ(unknown, "佚名");
    EXPECT_NE(page.find("佚名"), std::string::npos);

    platform().director().replaceScene(Game630SearchSence::createScene());
    ASSERT_TRUE(waitForScreen("Game630SearchSence"));
    auto rows = listed();
    ASSERT_GE(rows.size(), size_t(anonymous));
    // The list is expected in id order from 1 without gaps, so the poem with id 17 is looked for
    // at index 16.
    EXPECT_EQ(rows[size_t(anonymous) - 1].second, unknown);
    for (const auto& row : rows) {
        EXPECT_FALSE(row.second.empty()) << row.first;
    }

    openAncientReader(anonymous);
    stage::Label* author = labelContaining(unknown);
    ASSERT_NE(author, nullptr);
    EXPECT_EQ(author->getString(), unknown);
    ASSERT_TRUE(session().tapNode("game630_detail_thebtn_zuozhe.png"));
    EXPECT_EQ(description(), "\n" + page);
}

TEST_F(WholePoemTest, WhileChangHenGeIsRecitedTheLitLineIsTheOneReadAndStaysInView) {
    const int poem = anthologyPoem("长恨歌");
    openAnthologyReader(poem);
    auto file = stage::FileUtils::readFile(fullResourceDir() + "/clip_lines.txt");
    ASSERT_TRUE(file.has_value());
    const std::vector<float> starts = lineStartsIn(*file, Game120DetailSence::getShiMp3File(poem));
    // The fixed count also protects the later indexing, which reaches two lines past the one being
    // recited.
    ASSERT_EQ(starts.size(), 60u);
    stage::ScrollView* area = poemArea();
    const std::string poemText = poemLabel()->getString();
    auto lineRecited = [&] {
        // The hook may not have run yet since the line began.
        int now = lineAt(starts, clipTime()), late = lineAt(starts, clipTime() - kHook);
        return std::pair<int, int>(late, now);
    };
    auto expectLitIsRecited = [&] {
        auto [late, now] = lineRecited();
        // A failed ASSERT inside this lambda returns from the lambda only; the test body carries
        // on after the call.
        ASSERT_GE(late, 0);
        std::string lit = litText();
        bool matches = false;
        for (int n : {late, now}) {
            size_t at = 0;
            // A blank line separates the poem's lines, so each step jumps past one "\n\n". In
            // "A\n\nB\n\nC" with n = 2, `at` goes from 0 to 3 to 6, the start of C.
            for (int i = 0; i < n; ++i) {
                at = poemText.find("\n\n", at) + 2;
            }
            // An empty string equals an empty slice at any position, so unlit text has to be ruled
            // out separately.
            matches |= poemText.compare(at, lit.size(), lit) == 0 && !lit.empty();
        }
        EXPECT_TRUE(matches) << lit << " at " << clipTime();
        EXPECT_TRUE(litOnscreen()) << lit << " at " << clipTime();
    };

    // Frame by frame through the first 30 s: each line is lit within one hook of its start.
    int lit = -1;
    std::string litBefore;
    while (clipTime() < 30) {
        session().frame();
        if (litText() != litBefore) {
            litBefore = litText();
            ++lit;
            ASSERT_LT(size_t(lit), starts.size());
            EXPECT_GE(clipTime(), starts[size_t(lit)] - 1e-3f) << litBefore;
            EXPECT_LE(clipTime(), starts[size_t(lit)] + kHook) << litBefore;
        }
    }
    expectLitIsRecited();

    // A finger holding the text: the light moves on, the text does not.
    stage::Vec2 mid = areaMiddle();
    session().down(mid.x, mid.y);
    session().move(mid.x, mid.y - 5);
    session().move(mid.x, mid.y - 10);
    // Read after the two moves, because they may shift the text themselves; from here on it must
    // stay put.
    const float held = area->getInnerContainerPosition().y;
    const std::string before = litText();
    const int next = lineRecited().second + 1;
    // Waits out the rest of the current line plus the allowed lag: with the next start at 33.0 s
    // and the clip at 30.1 s, that is 3.026 s.
    session().wait(starts[size_t(next)] - clipTime() + kHook);
    EXPECT_NE(litText(), before);
    EXPECT_FLOAT_EQ(area->getInnerContainerPosition().y, held);
    session().up(mid.x, mid.y - 10);
    // Let go, the text is followed again from the next line on.
    session().wait(starts[size_t(next) + 1] - clipTime() + kHook + PoemArea::kFollowSeconds);
    expectLitIsRecited();

    // Seeking to 03:00 with the slider: the light jumps, the text scrolls there smoothly.
    const float duration = screen<PoemReaderSence>()->recitation().duration();
    ASSERT_GT(duration, 180);
    // The slider takes a share of the whole clip. Aiming half a second past 180 leaves room for
    // landing slightly short.
    seekWithSlider(180.5f / duration);
    // The set keeps distinct positions only: a jump would leave one or two, while a smooth scroll
    // leaves a new one on frame after frame.
    std::set<float> passed;
    for (int f = 0; f < 40; ++f) {
        session().frame();
        passed.insert(area->getInnerContainerPosition().y);
    }
    EXPECT_GE(passed.size(), 5u) << "one scroll over several frames, not a jump";
    EXPECT_GE(clipTime(), 180);
    expectLitIsRecited();
}

}  // namespace
