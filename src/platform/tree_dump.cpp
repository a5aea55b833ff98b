/*
 * Builds the JSON that shows the running app's state: the display tree, by recursion from a given
 * object down through its groups, and the offline store's status.
 */
#include "platform/tree_dump.hpp"

namespace sw {

Json dumpTree(const DisplayObject& object) {
    Json node = Json::object();
    node["type"] = object.typeName();
    node["name"] = object.name;
    node["x"] = object.x;
    node["y"] = object.y;
    const Bounds b = object.contentBounds();
    node["bounds"] = Json::array({b.left, b.top, b.right, b.bottom});
    node["xScale"] = object.xScale;
    node["yScale"] = object.yScale;
    node["alpha"] = object.alpha;
    node["visible"] = object.isVisible;
    node["rotation"] = object.rotation;
    object.describe(node);
    // Only groups get a "children" key, so an empty group shows an empty array and a leaf has
    // none. Children keep their index order.
    if (const Group* group = object.asGroup()) {
        Json children = Json::array();
        for (std::size_t i = 0; i < group->numChildren(); ++i) children.push_back(dumpTree(*group->child(i)));
        node["children"] = std::move(children);
    }
    return node;
}

Json dumpOfflineStore(const OfflineStore* store) {
    // The nullptr converts to a JSON null, not an empty object.
    if (!store) return nullptr;
    const OfflineStore::Status s = store->status();
    return {{"totalBytes", s.totalBytes},
            {"storedBytes", s.storedBytes},
            {"checking", s.checking},
            {"downloading", s.downloading},
            {"error", s.error}};
}

}  // namespace sw
