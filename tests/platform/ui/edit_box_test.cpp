/*
 * Exercises a text box through typed and pasted text, composition, focus by touch, the blinking
 * caret and line wrapping. Text enters through insertText once the box has focus, is cleaned and
 * cut to the length limit, and is then reported to the delegate. The delegate here writes its
 * callbacks into a list, so the tests can compare their exact order and also notice a call that
 * should not have come.
 */
#include "platform/ui/edit_box.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/utf8.h"
#include "platform/ui/ui_fixture.h"

using stage::EditBox;
using stage::Size;
using stage::Vec2;

namespace {

class Recorder : public stage::EditBoxDelegate {
  public:
    void editBoxEditingDidBegin(EditBox* b) override { log.push_back("begin " + name(b)); }
    void editBoxEditingDidEnd(EditBox* b) override { log.push_back("end " + name(b)); }
    void editBoxTextChanged(EditBox* b, const std::string& t) override {
        log.push_back("changed " + name(b) + " " + t);
    }
    void editBoxReturn(EditBox* b) override { log.push_back("return " + name(b)); }
    // The tag given to make identifies the box, so entries read "begin 1" or "end 2".
    static std::string name(EditBox* b) { return std::to_string(b->getTag()); }
    std::vector<std::string> log;
};

// Box 1 is 300 x 60 centred at (240, 600): x 90..390, y 570..630.
// Box 2 is the same size centred at (240, 300).
class EditBoxTest : public UiTest {
  protected:
    void SetUp() override { picture("field.png", 30, 30); }
    EditBox* make(int tag, Vec2 at, EditBox::InputMode mode = EditBox::InputMode::SingleLine) {
        auto b = EditBox::create(Size(300, 60), "field.png");
        b->setPosition(at);
        b->setFont("Marker Felt", 20);
        b->setPlaceHolder("type here");
        b->setInputMode(mode);
        b->setDelegate(&rec);
        // The scene keeps the box and the caller gets a plain pointer, which must not be used
        // after removeAllChildren.
        return scene_->add(b, 0, tag);
    }
    Recorder rec;
};

struct TextCase {
    const char* name;
    EditBox::InputMode mode;
    // Counted in characters, not bytes; 0 means no limit.
    int maxLength;
    // Each string is one insertText call, so the limit and the cleaning are also tested across
    // calls.
    std::vector<std::string> inserts;
    std::string expected;
};

TEST_F(EditBoxTest, TypedTextIsCutToTheMaximumInCharactersAndCleaned) {
    const std::string huge(3 * 100000, 'x');
    std::string hugeChinese;
    // This character takes three bytes in UTF-8, so a limit of 500 applied to bytes would stop
    // partway through one.
    for (int i = 0; i < 2000; ++i) {
        hugeChinese += "字";
    }
    // In "mixed, in pieces" the limit is 5: ab leaves room for three characters, so 床前明 goes in
    // and z finds the box full. In the multi-line case \r\n and a lone \r both become \n.
    const TextCase cases[] = {
        {"Chinese over the limit",
         EditBox::InputMode::SingleLine,
         10,
         {"床前明月光，疑是地上霜"},
         "床前明月光，疑是地上"},
        {"mixed, in pieces",
         EditBox::InputMode::SingleLine,
         5,
         {"ab", "床前明月光", "z"},
         "ab床前明"},
        {"no limit", EditBox::InputMode::SingleLine, 0, {"床前", "明月光"}, "床前明月光"},
        {"single line stops at a newline", EditBox::InputMode::SingleLine, 0, {"a\nb"}, "a"},
        {"multi-line keeps newlines",
         EditBox::InputMode::Any,
         0,
         {"a\nb", "\r\nc\rd"},
         "a\nb\nc\nd"},
        {"control bytes dropped",
         EditBox::InputMode::Any,
         0,
         {"a\x01"
          "b\x7f\t"},
         "ab"},
        {"malformed UTF-8 dropped",
         EditBox::InputMode::Any,
         0,
         {"\xff\xfe中", "\xe4\xb8", "\xed\xa0\x80"},
         "中"},
        {"huge paste", EditBox::InputMode::Any, 500, {huge}, std::string(500, 'x')},
        {"huge Chinese paste",
         EditBox::InputMode::Any,
         500,
         {hugeChinese},
         stage::utf8::prefix(hugeChinese, 500)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        scene_->removeAllChildren();
        EditBox* box = make(1, {240, 600}, c.mode);
        box->setMaxLength(c.maxLength);
        box->attachWithIME();
        for (const auto& s : c.inserts) {
            box->insertText(s);
        }
        EXPECT_EQ(box->getText(), c.expected);
        // With a limit of 0 this comparison would fail for correct text, so it is left out there.
        if (c.maxLength > 0) {
            EXPECT_LE(stage::utf8::length(box->getText()), size_t(c.maxLength));
        }
    }
}

TEST_F(EditBoxTest, BackspaceRemovesWholeCharactersAndAFullBoxReportsNoChange) {
    EditBox* box = make(1, {240, 600});
    box->setMaxLength(3);
    box->attachWithIME();
    box->insertText("诗词");
    box->insertText("歌赋");  // only 歌 fits
    box->insertText("x");     // full: nothing changes
    box->deleteBackward();
    box->deleteBackward();
    box->deleteBackward();
    box->deleteBackward();  // already empty
    EXPECT_EQ(box->getText(), "");
    // Seven edits give five change reports: inserting x into the full box and deleting from the
    // empty one leave the text as it was, so the delegate hears nothing.
    EXPECT_EQ(rec.log, (std::vector<std::string>{"begin 1", "changed 1 诗词", "changed 1 诗词歌",
                                                 "changed 1 诗词", "changed 1 诗", "changed 1 "}));
    // setText is the program's own change: cut, but not reported.
    box->setText("一二三四五");
    EXPECT_EQ(box->getText(), "一二三");
    EXPECT_EQ(rec.log.size(), 6u);
}

TEST_F(EditBoxTest, PlaceholderAndCompositionShowWithoutChangingTheText) {
    EditBox* box = make(1, {240, 600});
    EXPECT_TRUE(box->placeholderLabel()->isVisible());
    EXPECT_EQ(box->placeholderLabel()->getString(), "type here");
    EXPECT_FALSE(box->textLabel()->isVisible());
    box->attachWithIME();
    // A composition is shown by the text label and hides the placeholder, but getText does not
    // include it until insertText commits something.
    box->setCompositionText("ming");
    EXPECT_EQ(box->getText(), "");
    EXPECT_EQ(box->textLabel()->getString(), "ming");
    EXPECT_FALSE(box->placeholderLabel()->isVisible());
    // The committed character takes the place of the composition in the label; the two are not
    // joined.
    box->insertText("明");
    EXPECT_EQ(box->getText(), "明");
    EXPECT_EQ(box->textLabel()->getString(), "明");
    box->setCompositionText("yue");
    box->detachWithIME();  // an uncommitted composition is dropped
    EXPECT_EQ(box->textLabel()->getString(), "明");
    box->setText("");
    EXPECT_TRUE(box->placeholderLabel()->isVisible());
    stage::NodeInfo info;
    box->inspect(info);
    EXPECT_EQ(info.type, "EditBox");
    EXPECT_TRUE(info.hasPlaceholder);
    EXPECT_EQ(info.placeholder, "type here");
    // True although the text is empty at this point, so hasText does not tell whether anything was
    // typed.
    EXPECT_TRUE(info.hasText);
    EXPECT_EQ(info.font, "Marker Felt");
}

TEST_F(EditBoxTest, FocusFollowsTouchesAndTheDelegateHearsItInOrder) {
    EditBox* one = make(1, {240, 600});
    EditBox* two = make(2, {240, 300});
    tap({240, 600});
    EXPECT_TRUE(one->hasFocus());
    EXPECT_EQ(platform().textInput().focused(), one);
    // Inserting through the platform's focused field shows that input reaches the box that was
    // tapped.
    platform().textInput().focused()->insertText("ab");
    tap({240, 300});  // the other box takes the focus
    EXPECT_TRUE(two->hasFocus());
    EXPECT_FALSE(one->hasFocus());
    // The c is accepted before the newline ends the editing, so the log has "changed 2 c", then
    // "end 2", then "return 2".
    two->insertText("c\n");  // Return ends single-line editing
    EXPECT_FALSE(two->hasFocus());
    tap({240, 600});
    tap({20, 20});  // outside every box
    EXPECT_EQ(platform().textInput().focused(), nullptr);
    // Box 1 ends before box 2 begins, so the delegate does not see two boxes being edited at once.
    // Tapping outside ends the editing without a return.
    EXPECT_EQ(rec.log,
              (std::vector<std::string>{"begin 1", "changed 1 ab", "end 1", "begin 2",
                                        "changed 2 c", "end 2", "return 2", "begin 1", "end 1"}));
    // A drag that starts in the box and leaves it does not focus.
    swipe({240, 600}, {240, 700}, 3);
    EXPECT_FALSE(one->hasFocus());
}

TEST_F(EditBoxTest, ADisabledBoxTakesNoFocusNorText) {
    EditBox* box = make(1, {240, 600});
    box->attachWithIME();
    // Disabling a box that has the focus takes the focus away and reports the end.
    box->setEnabled(false);
    EXPECT_FALSE(box->hasFocus());
    EXPECT_EQ(rec.log, (std::vector<std::string>{"begin 1", "end 1"}));
    tap({240, 600});
    box->attachWithIME();
    box->insertText("x");
    EXPECT_FALSE(box->hasFocus());
    EXPECT_EQ(box->getText(), "");
    // Still the two entries from before: the tap, attachWithIME and insertText on a disabled box
    // report nothing.
    EXPECT_EQ(rec.log.size(), 2u);
    stage::NodeInfo info;
    box->inspect(info);
    EXPECT_FALSE(info.enabled);
    box->setEnabled(true);
    tap({240, 600});
    EXPECT_TRUE(box->hasFocus());
}

TEST_F(EditBoxTest, CaretBlinksInVirtualTimeWhileFocused) {
    EditBox* box = make(1, {240, 600});
    EXPECT_FALSE(box->caret()->isVisible());
    box->attachWithIME();
    EXPECT_TRUE(box->isCaretVisible());
    // A frame is 0.025 s of virtual time, so after 10 frames (0.25 s) the caret is still in its
    // first visible half second. After 22 (0.55 s) it is off, and after 42 (1.05 s) it is on
    // again.
    frames(10);
    EXPECT_TRUE(box->caret()->isVisible());
    frames(12);  // past half a second
    EXPECT_FALSE(box->isCaretVisible());
    EXPECT_FALSE(box->caret()->isVisible());
    frames(20);
    EXPECT_TRUE(box->isCaretVisible());
    // Read while the box is empty, as the starting point for the comparison after typing.
    float before = box->caret()->getPositionX();
    box->insertText("abc");
    EXPECT_GT(box->caret()->getPositionX(), before);  // sits after the text
    box->detachWithIME();
    frames(30);
    EXPECT_FALSE(box->caret()->isVisible());
}

TEST_F(EditBoxTest, MultiLineTextWrapsWithinTheBox) {
    EditBox* box = make(1, {240, 600}, EditBox::InputMode::Any);
    box->attachWithIME();
    // One run of 200 letters without a space, so wrapping has to break inside the word to stay
    // within 300.
    box->insertText(std::string(200, 'w'));
    stage::Label* label = box->textLabel();
    EXPECT_LE(label->getContentSize().width, 300);
    // The right side is twice the font size set in make, which a single line would not reach.
    EXPECT_GT(label->getContentSize().height, 2 * 20);
    // Wrapping concerns the label alone; no newline is put into the text.
    EXPECT_EQ(box->getText(), std::string(200, 'w'));
}

}  // namespace
