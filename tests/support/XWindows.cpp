/*
 * Finds X windows by title: windowsTitled walks the whole window tree from the root through
 * collectTitled, comparing each child's name from titleOf, and isViewable reports a window's map
 * state.
 */
#include "XWindows.h"

namespace kvtest {

namespace {

void collectTitled(Display *display, Window parent, const std::string &title, std::vector<Window> &found)
{
    Window root = 0, parentOut = 0;
    Window *children = nullptr;
    unsigned count = 0;
    // A failed query skips this subtree; windows already found stay in the list.
    if (!XQueryTree(display, parent, &root, &parentOut, &children, &count))
        return;
    for (unsigned i = 0; i < count; ++i) {
        if (titleOf(display, children[i]) == title)
            found.push_back(children[i]);
        // The recursion follows the title test, so a match comes before its own descendants and
        // its children are still searched.
        collectTitled(display, children[i], title, found);
    }
    if (children)
        XFree(children);
}

} // namespace

std::vector<Window> windowsTitled(Display *display, const std::string &title)
{
    std::vector<Window> found;
    collectTitled(display, DefaultRootWindow(display), title, found);
    return found;
}

std::string titleOf(Display *display, Window window)
{
    char *name = nullptr;
    // A failed fetch and an unnamed window both give an empty string, so an empty title matches
    // every unnamed window.
    if (!XFetchName(display, window, &name) || !name)
        return "";
    const std::string title = name;
    XFree(name);
    return title;
}

bool isViewable(Display *display, Window window)
{
    XWindowAttributes attributes;
    // When the attribute query fails, the && stops before map_state is read and the result is
    // false.
    return XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable;
}

} // namespace kvtest
