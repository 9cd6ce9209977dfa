#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/geometry.h"

namespace stage {

class Action;
class Platform;

// What the inspector (the script driver's dump) reads off a node. Subclasses
// fill in the fields that apply to them.
struct NodeInfo {
    std::string type = "Node";
    std::string picture;  // empty: none
    bool hasText = false;
    std::string text;
    float fontSize = 0;
    std::string font;
    bool hasEnabled = false;
    bool enabled = true;
    bool hasPercent = false;
    float percent = 0;
    bool hasSelected = false;
    bool selected = false;
    bool hasPlaceholder = false;
    std::string placeholder;
};

// A node of the scene graph. Nodes are owned by their parent through
// shared_ptr; screens keep plain pointers to the nodes they change.
class Node : public std::enable_shared_from_this<Node> {
  public:
    static std::shared_ptr<Node> create();
    Node();
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    // Hierarchy. Children are kept in draw order: by z-order, stable among equals.
    Node* addChild(std::shared_ptr<Node> child);
    Node* addChild(std::shared_ptr<Node> child, int localZOrder);
    Node* addChild(std::shared_ptr<Node> child, int localZOrder, int tag);
    template <class T>
    T* add(std::shared_ptr<T> child, int localZOrder = 0, int tag = -1) {
        T* raw = child.get();
        addChild(std::move(child), localZOrder, tag);
        return raw;
    }
    // `cleanup` stops the child's actions and schedules (they end with it anyway).
    void removeChild(Node* child, bool cleanup = true);
    void removeFromParent();
    void removeFromParentAndCleanup(bool cleanup);
    void removeAllChildren();
    Node* getParent() const { return parent_; }
    const std::vector<std::shared_ptr<Node>>& getChildren() const;
    Node* getChildByTag(int tag) const;
    size_t getChildrenCount() const { return children_.size(); }

    // Geometry in the parent's space.
    virtual void setPosition(Vec2 p) { change(position_, p); }
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    Vec2 getPosition() const { return position_; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setAnchorPoint(Vec2 a) { change(anchor_, a); }
    Vec2 getAnchorPoint() const { return anchor_; }
    void setScale(float s) { setScale(s, s); }
    void setScale(float sx, float sy) {
        change(scaleX_, sx);
        change(scaleY_, sy);
    }
    void setScaleX(float s) { change(scaleX_, s); }
    void setScaleY(float s) { change(scaleY_, s); }
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    void setRotation(float degrees) { change(rotation_, degrees); }
    float getRotation() const { return rotation_; }
    virtual void setContentSize(Size s) { change(contentSize_, s); }
    const Size& getContentSize() const { return contentSize_; }
    void setLocalZOrder(int z);
    int getLocalZOrder() const { return z_; }
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    void setName(std::string n) { name_ = std::move(n); }
    const std::string& getName() const { return name_; }
    virtual void setVisible(bool v) { change(visible_, v); }
    bool isVisible() const { return visible_; }
    void setColor(Color3B c) { change(color_, c); }
    Color3B getColor() const { return color_; }
    void setOpacity(uint8_t o) { change(opacity_, o); }
    uint8_t getOpacity() const { return opacity_; }

    // Transforms. Node space has its origin at the bottom-left of the content box.
    Affine nodeToParentTransform() const;
    Affine nodeToWorldTransform() const;
    Vec2 convertToNodeSpace(Vec2 world) const;
    Vec2 convertToWorldSpace(Vec2 local) const;
    // The content box in the parent's space: what screens hit-test against.
    Rect getBoundingBox() const;
    // The content box in world (window) space.
    Rect worldBoundingBox() const;
    // Visible together with every ancestor.
    bool isEffectivelyVisible() const;
    // Scale in world space (product of the ancestors' scales).
    Vec2 worldScale() const;

    // Actions run on the platform's action manager while the node is running.
    Action* runAction(std::shared_ptr<Action> action);
    void stopAllActions();
    size_t getNumberOfRunningActions() const;

    // Periodic hooks, ended with the node.
    void schedule(std::function<void(float)> callback, float interval, const std::string& key);
    void scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    void unscheduleAllCallbacks();

    // Running: attached to the scene the director shows (or is bringing in).
    bool isRunning() const { return running_; }
    virtual void onEnter();
    virtual void onExit();
    // Stops actions and schedules of this node and its subtree.
    void cleanup();

    // Clipping nodes (list and scroll views) clip their children to this
    // world rectangle; others return false.
    virtual bool clipsChildren() const { return false; }
    virtual Rect clippingRect() const { return worldBoundingBox(); }

    virtual void inspect(NodeInfo& info) const;

    // Draw-order traversal: children with z < 0, the node, the others.
    void visit(const std::function<void(Node&)>& fn);

    // Counts the changes to anything drawn: geometry, looks and the tree of
    // every node (main thread only). A frame that finds the count it drew
    // last has nothing new to show. Drawing state kept outside the node
    // setters must call markDrawingChanged itself.
    static unsigned long long drawingGeneration();
    static void markDrawingChanged();

  protected:
    virtual void onChildrenChanged() {}
    template <class T>
    static void change(T& field, const T& value) {
        if (!(field == value)) {
            field = value;
            markDrawingChanged();
        }
    }

  private:
    void sortChildren() const;

    Node* parent_ = nullptr;
    mutable std::vector<std::shared_ptr<Node>> children_;
    mutable bool childrenDirty_ = false;
    unsigned long long arrival_ = 0;
    Vec2 position_;
    Vec2 anchor_{0.5f, 0.5f};
    float scaleX_ = 1, scaleY_ = 1, rotation_ = 0;
    Size contentSize_;
    int z_ = 0;
    int tag_ = -1;
    std::string name_;
    bool visible_ = true;
    Color3B color_;
    uint8_t opacity_ = 255;
    bool running_ = false;
};

}  // namespace stage
