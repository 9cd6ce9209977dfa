/*
 * Keeps the scene tree and derives transforms, draw order and lifecycle calls from it. A parent
 * owns its children through shared_ptr, while parent_ is a plain back pointer that removal and
 * destruction clear. Adding or reordering only marks the list dirty; the sort waits until
 * getChildren(), visit() or onEnter() needs the order. Actions, schedules and listeners are held
 * by the Platform under the node's address, and without a Platform those calls do nothing.
 */
#include "platform/scene/node.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "platform/action/action.h"
#include "platform/platform.h"

namespace stage {

namespace {
// Shared by all parents and raised on each successful add, so no two additions get the same
// number. It is a plain integer, so nodes must be added from one thread.
unsigned long long nextArrival = 0;
constexpr float kPi = 3.14159265358979f;
}  // namespace

std::shared_ptr<Node> Node::create() {
    return std::make_shared<Node>();
}

Node::Node() = default;

// A child may outlive its parent through another shared_ptr, so its back pointer is cleared first.
// The Platform's managers were given this raw address and must drop it before the memory goes.
Node::~Node() {
    for (auto& c : children_) {
        c->parent_ = nullptr;
    }
    if (Platform::exists()) {
        auto& p = Platform::get();
        p.actions().removeAllActionsFromTarget(this);
        p.scheduler().unscheduleAll(this);
        p.events().removeListenersFor(this);
    }
}

Node* Node::addChild(std::shared_ptr<Node> child) {
    // z_ is read in its own statement because the move below empties child.
    int z = child ? child->z_ : 0;
    return addChild(std::move(child), z);
}

Node* Node::addChild(std::shared_ptr<Node> child, int localZOrder) {
    int tag = child ? child->tag_ : -1;
    return addChild(std::move(child), localZOrder, tag);
}

Node* Node::addChild(std::shared_ptr<Node> child, int localZOrder, int tag) {
    // A null child, one that already has a parent, or the node itself is refused without a change.
    // To move a child, remove it from its old parent first.
    if (!child || child->parent_ != nullptr || child.get() == this) {
        return child.get();
    }
    Node* raw = child.get();
    raw->parent_ = this;
    raw->z_ = localZOrder;
    raw->tag_ = tag;
    raw->arrival_ = ++nextArrival;
    children_.push_back(std::move(child));
    childrenDirty_ = true;
    markDrawingChanged();
    // Entering comes after linking, so onEnter() already sees the parent. Under a parent that
    // isn't running, the child waits for the parent's onEnter().
    if (running_) {
        raw->onEnter();
    }
    onChildrenChanged();
    return raw;
}

void Node::removeChild(Node* child, bool cleanupChild) {
    auto it = std::find_if(children_.begin(), children_.end(),
                           [child](const std::shared_ptr<Node>& c) { return c.get() == child; });
    if (it == children_.end()) {
        return;
    }
    std::shared_ptr<Node> keep = *it;  // outlive this call even if it was the last owner
    children_.erase(it);
    markDrawingChanged();
    // The child has left the list by now, but parent_ stays set until the exit and cleanup hooks
    // are done.
    if (keep->running_) {
        keep->onExit();
    }
    if (cleanupChild) {
        keep->cleanup();
    }
    keep->parent_ = nullptr;
    onChildrenChanged();
}

void Node::removeFromParent() {
    removeFromParentAndCleanup(true);
}

void Node::removeFromParentAndCleanup(bool cleanupSelf) {
    if (parent_) {
        parent_->removeChild(this, cleanupSelf);
    }
}

void Node::removeAllChildren() {
    // The list is emptied before any hook runs, so an onExit() that looks at this node finds no
    // old children, and one that adds a child doesn't disturb the loop.
    auto old = std::move(children_);
    children_.clear();
    markDrawingChanged();
    for (auto& c : old) {
        if (c->running_) {
            c->onExit();
        }
        c->cleanup();
        c->parent_ = nullptr;
    }
    onChildrenChanged();
}

void Node::sortChildren() const {
    if (!childrenDirty_) {
        return;
    }
    // Arrival breaks ties in z. With A and B at z 0 (arrivals 1 and 2) and C at z -1 (arrival 3),
    // the order is C, A, B. A node that changes z and later returns to it regains its old place
    // among its equals.
    std::stable_sort(children_.begin(), children_.end(),
                     [](const std::shared_ptr<Node>& a, const std::shared_ptr<Node>& b) {
                         if (a->z_ != b->z_) {
                             return a->z_ < b->z_;
                         }
                         return a->arrival_ < b->arrival_;
                     });
    childrenDirty_ = false;
}

const std::vector<std::shared_ptr<Node>>& Node::getChildren() const {
    sortChildren();
    return children_;
}

Node* Node::getChildByTag(int tag) const {
    // Searches direct children only and doesn't sort first, so with duplicate tags the match is
    // the first in the list's current order.
    for (auto& c : children_) {
        if (c->tag_ == tag) {
            return c.get();
        }
    }
    return nullptr;
}

void Node::setLocalZOrder(int z) {
    if (z_ == z) {
        return;
    }
    z_ = z;
    markDrawingChanged();
    if (parent_) {
        parent_->childrenDirty_ = true;
    }
}

namespace {
std::atomic<unsigned long long> drawingChanges{0};
}  // namespace

unsigned long long Node::drawingGeneration() {
    return drawingChanges.load(std::memory_order_relaxed);
}

void Node::markDrawingChanged() {
    // Relaxed order is enough for a bare count; it does not publish the changed fields to another
    // thread.
    drawingChanges.fetch_add(1, std::memory_order_relaxed);
}

Affine Node::nodeToParentTransform() const {
    // Translate by -anchor*size, scale, rotate (clockwise, as screens expect), then move to
    // position.
    float ax = anchor_.x * contentSize_.width;
    float ay = anchor_.y * contentSize_.height;
    // Negated because a positive angle in this matrix turns counter-clockwise with y pointing up.
    float rad = -rotation_ * kPi / 180.0f;
    float cs = std::cos(rad), sn = std::sin(rad);
    Affine t;
    t.a = cs * scaleX_;
    t.b = sn * scaleX_;
    t.c = -sn * scaleY_;
    t.d = cs * scaleY_;
    // Chosen so that the anchor point lands exactly on position_. For a 100x50 node with anchor
    // (0.5, 0.5), scale 2, no rotation and position (200, 100), tx = 200 - 2*50 = 100 and ty = 100
    // - 2*25 = 50.
    t.tx = position_.x - (t.a * ax + t.c * ay);
    t.ty = position_.y - (t.b * ax + t.d * ay);
    return t;
}

Affine Node::nodeToWorldTransform() const {
    Affine t = nodeToParentTransform();
    for (const Node* p = parent_; p; p = p->parent_) {
        // The node's own transform applies first, then each ancestor's outwards; matrix order
        // matters once rotation or uneven scale is involved.
        t = t.then(p->nodeToParentTransform());
    }
    return t;
}

Vec2 Node::convertToNodeSpace(Vec2 world) const {
    return nodeToWorldTransform().inverse().apply(world);
}

Vec2 Node::convertToWorldSpace(Vec2 local) const {
    return nodeToWorldTransform().apply(local);
}

Rect Node::getBoundingBox() const {
    return nodeToParentTransform().applyToRect(Rect(0, 0, contentSize_.width, contentSize_.height));
}

Rect Node::worldBoundingBox() const {
    return nodeToWorldTransform().applyToRect(Rect(0, 0, contentSize_.width, contentSize_.height));
}

bool Node::isEffectivelyVisible() const {
    for (const Node* n = this; n; n = n->parent_) {
        if (!n->visible_) {
            return false;
        }
    }
    return true;
}

// Multiplies the factors per axis and leaves rotation out, so it is not a full substitute for the
// world transform.
Vec2 Node::worldScale() const {
    Vec2 s(scaleX_, scaleY_);
    for (const Node* p = parent_; p; p = p->parent_) {
        s.x *= p->scaleX_;
        s.y *= p->scaleY_;
    }
    return s;
}

Action* Node::runAction(std::shared_ptr<Action> action) {
    Action* raw = action.get();
    if (action && Platform::exists()) {
        Platform::get().actions().addAction(std::move(action), this);
    }
    return raw;
}

void Node::stopAllActions() {
    if (Platform::exists()) {
        Platform::get().actions().removeAllActionsFromTarget(this);
    }
}

size_t Node::getNumberOfRunningActions() const {
    return Platform::exists() ? Platform::get().actions().numberOfRunningActions(this) : 0;
}

void Node::schedule(std::function<void(float)> callback, float interval, const std::string& key) {
    if (Platform::exists()) {
        Platform::get().scheduler().schedule(this, key, std::move(callback), interval);
    }
}

void Node::scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key) {
    if (Platform::exists()) {
        // Repeat 0 means a single run. With delay 0 as well, the hook is due at the next scheduler
        // update in which the node is running.
        Platform::get().scheduler().schedule(this, key, std::move(callback), 0, 0, delay);
    }
}

void Node::unschedule(const std::string& key) {
    if (Platform::exists()) {
        Platform::get().scheduler().unschedule(this, key);
    }
}

void Node::unscheduleAllCallbacks() {
    if (Platform::exists()) {
        Platform::get().scheduler().unscheduleAll(this);
    }
}

void Node::onEnter() {
    // Set before the loop, so a child added by a hook is entered by addChild() itself.
    running_ = true;
    sortChildren();
    // The copy keeps the children alive and the iteration valid if a hook changes the tree. The
    // running_ test then skips a child that was removed and added again meanwhile, which has
    // already entered.
    auto kids = children_;
    for (auto& c : kids) {
        if (!c->running_) {
            c->onEnter();
        }
    }
}

void Node::onExit() {
    running_ = false;
    auto kids = children_;
    for (auto& c : kids) {
        if (c->running_) {
            c->onExit();
        }
    }
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    auto kids = children_;
    for (auto& c : kids) {
        c->cleanup();
    }
}

void Node::inspect(NodeInfo& info) const {
    info.type = "Node";
}

void Node::visit(const std::function<void(Node&)>& fn) {
    sortChildren();
    auto kids = children_;  // a visitor may change the tree
    // Both loops share i: the sort puts negative z first, so the second loop resumes where the
    // first stopped, with the node itself drawn in between.
    size_t i = 0;
    for (; i < kids.size() && kids[i]->z_ < 0; ++i) {
        kids[i]->visit(fn);
    }
    fn(*this);
    for (; i < kids.size(); ++i) {
        kids[i]->visit(fn);
    }
}

}  // namespace stage
