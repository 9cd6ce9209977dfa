/*
 * Writes the app's state as one JSON object: time, screen, window, the nodes of the running scene,
 * settings, audio log and journal. dumpState opens the object and passes a single JsonWriter
 * through the helpers, so the text comes out in the order of the calls. Each key must be followed
 * by exactly one value, which is why missing facts are written as null.
 */
#include "driver/state_dump.h"

#include "driver/node_query.h"
#include "platform/base/json_writer.h"
#include "platform/platform.h"
#include "platform/scene/layer.h"
#include "platform/system/settings_store.h"
#include "platform/ui/list_view.h"
#include "platform/ui/touch_area.h"

using namespace stage;

namespace {

// The list a node is a row of (a child of the list's container), or null.
const ListView* listOfRow(const Node& n) {
    // Looks exactly two levels up: row, container, list. Deeper descendants of a row are not rows
    // themselves.
    const Node* container = n.getParent();
    const auto* list = container ? dynamic_cast<const ListView*>(container->getParent()) : nullptr;
    // A list may have children other than its container; what hangs below those is no row.
    return list && list->getInnerContainer() == container ? list : nullptr;
}

// Positions in window pixels: the scene's, moved by the scene frame's origin.
void writeNode(JsonWriter& w, Node& n, const Director& director) {
    NodeInfo info;
    // The has... flags in `info` tell a node with empty text from one that has no text at all, so
    // the first gives "" and the second null.
    n.inspect(info);
    Rect box = n.worldBoundingBox();
    // Moving the origin is enough, as the box keeps its size.
    box.origin = director.sceneToWindow(box.origin);
    // The anchor is a fraction of the content size: (0.5, 0.5) of 200 by 100 is the local point
    // (100, 50), which then goes to the scene and on to the window.
    Vec2 anchor = director.sceneToWindow(
        n.convertToWorldSpace(Vec2(n.getAnchorPoint().x * n.getContentSize().width,
                                   n.getAnchorPoint().y * n.getContentSize().height)));
    Vec2 scale = n.worldScale();
    Color3B c = n.getColor();
    w.beginObject();
    w.key("type").value(info.type);
    w.key("picture");
    info.picture.empty() ? w.null() : w.value(info.picture);
    w.key("text");
    info.hasText ? w.value(info.text) : w.null();
    w.key("visible").value(n.isEffectivelyVisible());
    // Compared in scene coordinates on both sides, so the shifted `box` must not be used for this.
    w.key("onscreen").value(node_query::isOnscreen(n, node_query::windowInScene(director)));
    w.key("x").value(double(anchor.x));
    w.key("y").value(double(anchor.y));
    w.key("box").beginArray().value(double(box.minX())).value(double(box.minY()));
    w.value(double(box.maxX())).value(double(box.maxY())).endArray();
    w.key("scaleX").value(double(scale.x));
    w.key("scaleY").value(double(scale.y));
    w.key("z").value(n.getLocalZOrder());
    w.key("tag").value(n.getTag());
    w.key("color").beginArray().value(int(c.r)).value(int(c.g)).value(int(c.b)).endArray();
    w.key("fontSize");
    info.hasText ? w.value(double(info.fontSize)) : w.null();
    w.key("font");
    info.hasText ? w.value(info.font) : w.null();
    w.key("enabled");
    info.hasEnabled ? w.value(info.enabled) : w.null();
    w.key("percent");
    info.hasPercent ? w.value(double(info.percent)) : w.null();
    w.key("selected");
    info.hasSelected ? w.value(info.selected) : w.null();
    w.key("placeholder");
    info.hasPlaceholder ? w.value(info.placeholder) : w.null();
    w.key("items");
    const auto* list = dynamic_cast<const ListView*>(&n);
    list ? w.value(int(list->itemCount())) : w.null();
    w.key("index");
    const ListView* owner = listOfRow(n);
    const auto* row = dynamic_cast<const Widget*>(&n);
    // getIndex is asked with a Widget, so a plain node in the container gets null.
    owner&& row ? w.value(int(owner->getIndex(row))) : w.null();
    // "hit" is the one key left out when it doesn't apply; readers must test for it.
    if (n.takesTouches() || (owner && row)) {
        // A list picks its row by the row's own box.
        Rect hit = n.takesTouches() ? touchArea(n) : n.worldBoundingBox();
        hit.origin = director.sceneToWindow(hit.origin);
        w.key("hit").beginArray().value(double(hit.minX())).value(double(hit.minY()));
        w.value(double(hit.maxX())).value(double(hit.maxY())).endArray();
    }
    w.endObject();
}

void writeSettings(JsonWriter& w, const SettingsStore& settings) {
    w.beginObject();
    // A setting is an int or a string. std::get throws on any other type, so a new kind of setting
    // needs its own branch here.
    for (const auto& [k, v] : settings.all()) {
        w.key(k);
        if (const int* i = std::get_if<int>(&v)) {
            w.value(*i);
        } else {
            w.value(std::get<std::string>(v));
        }
    }
    w.endObject();
}

void writeAudio(JsonWriter& w, const AudioLog& log) {
    w.beginArray();
    for (const auto& e : log.entries()) {
        w.beginObject();
        w.key("t").value(e.t);
        w.key("channel").value(e.channel);
        w.key("op").value(e.op);
        w.key("file");
        e.file.empty() ? w.null() : w.value(e.file);
        w.key("loop").value(e.loop);
        w.key("value").value(e.value);
        w.endObject();
    }
    w.endArray();
}

// Adds three keys to the object the caller has open, while writeSettings and writeAudio each write
// one value after the caller's key. Writing a key just before this call would break the JSON.
void writeJournal(JsonWriter& w, const Journal& j) {
    w.key("urls").beginArray();
    for (const auto& u : j.urls) {
        w.value(u);
    }
    w.endArray();
    w.key("bridge").beginArray();
    for (const auto& b : j.bridge) {
        w.beginObject();
        w.key("class").value(b.className);
        w.key("method").value(b.method);
        w.key("signature").value(b.signature);
        w.key("args").beginArray();
        for (const auto& a : b.args) {
            // Goes in through raw, so each argument must already be JSON text.
            w.raw(a);
        }
        w.endArray();
        w.endObject();
    }
    w.endArray();
    w.key("http").beginArray();
    for (const auto& h : j.http) {
        w.beginObject();
        w.key("method").value(h.method);
        w.key("url").value(h.url);
        w.key("body").value(h.body);
        w.endObject();
    }
    w.endArray();
}

}  // namespace

std::string dumpState(Platform& platform, const std::string& screenName, bool ended) {
    auto& director = platform.director();
    Size window = director.getWindowSize();
    JsonWriter w;
    w.beginObject();
    w.key("time").value(platform.now());
    w.key("clock").value(platform.wallClock());
    w.key("ended").value(ended);
    w.key("screen");
    screenName.empty() ? w.null() : w.value(screenName);
    w.key("window").beginArray().value(double(window.width)).value(double(window.height));
    w.endArray();
    w.key("transition");
    director.isInTransition() ? w.value(transitionName(director.transitionKind())) : w.null();
    w.key("nodes").beginArray();
    // Without a running scene forEach does nothing and the array stays empty.
    node_query::forEach(director.getRunningScene(), [&](Node& n) { writeNode(w, n, director); });
    w.endArray();
    w.key("settings");
    writeSettings(w, platform.settings());
    w.key("audio");
    writeAudio(w, platform.audioLog());
    writeJournal(w, platform.journal());
    w.endObject();
    return w.str() + "\n";
}
