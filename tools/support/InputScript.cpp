/*
 * Replays a key script against the game one frame at a time and converts scripts to and from a
 * compact text form and a table form. play keeps a cursor into the script and, before each frame,
 * injects every event whose step equals that frame's number. It stops when the done predicate
 * holds or the step budget runs out. Text and table output share one name table, so named keys
 * print by name and any other key prints as its integer code. The remaining helpers read the world
 * after play to report the checkpoint level, a shown win, or the likely cause of a loss.
 */
#include "InputScript.h"

#include "Checkpoint.h"

#include "GameManager.h"
#include "InputManager.h"
#include "ObjectList.h"
#include "WorldManager.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <sstream>

namespace kvplay {

namespace {

struct NamedKey {
    const char *name;
    kv::KeyCode key;
};

// Keys not listed here are written and read as their integer code.
const NamedKey NAMED_KEYS[] = {
    {"Space", kv::KeyCode::Space}, {"A", kv::KeyCode::A}, {"D", kv::KeyCode::D},
    {"P", kv::KeyCode::P},         {"Q", kv::KeyCode::Q},
};

// Looks in the name table first, then accepts only a whole decimal number: "12" gives key code 12,
// while "12x" and "" fail.
bool keyFromName(const std::string &name, kv::KeyCode &key)
{
    for (const NamedKey &named : NAMED_KEYS) {
        if (name == named.name) {
            key = named.key;
            return true;
        }
    }
    char *end = nullptr;
    const long number = std::strtol(name.c_str(), &end, 10);
    if (name.empty() || *end != '\0')
        return false;
    key = static_cast<kv::KeyCode>(number);
    return true;
}

// Expects the script sorted by step; next moves past every event up to this step, so events for
// earlier steps are consumed without being sent.
void sendKeysOf(const Script &script, std::size_t &next, int step)
{
    while (next < script.size() && script[next].step <= step) {
        const KeyEvent &event = script[next++];
        if (event.step < step)
            continue; // a step already past: the script is out of order
        kv::InputManager::instance().injectKey(event.key, event.move == Move::Down ? kv::KeyAction::Pressed
                                                                                   : kv::KeyAction::Released);
    }
}

} // namespace

// Frames are numbered from 1, so events at step 0 or below are dropped on the first frame; returns
// the frame on which done first held, or -1.
int play(const Script &script, int maxSteps, const std::function<bool()> &done)
{
    std::size_t next = 0;
    for (int step = 1; step <= maxSteps; ++step) {
        sendKeysOf(script, next, step);
        kv::GameManager::instance().runFrame();
        if (done())
            return step;
    }
    return -1;
}

void playSteps(const Script &script, int steps)
{
    play(script, steps, [] { return false; });
}

// Applies each press and release in order, so a repeated press still counts once; the result is
// ordered by integer key code.
std::vector<kv::KeyCode> heldAfter(const Script &script)
{
    std::set<int> held;
    for (const KeyEvent &event : script) {
        if (event.move == Move::Down)
            held.insert(static_cast<int>(event.key));
        else
            held.erase(static_cast<int>(event.key));
    }
    std::vector<kv::KeyCode> keys;
    for (int key : held)
        keys.push_back(static_cast<kv::KeyCode>(key));
    return keys;
}

// Keeps events at or before step in their original order.
Script upTo(const Script &script, int step)
{
    Script head;
    for (const KeyEvent &event : script) {
        if (event.step <= step)
            head.push_back(event);
    }
    return head;
}

std::string keyName(kv::KeyCode key)
{
    for (const NamedKey &named : NAMED_KEYS) {
        if (named.key == key)
            return named.name;
    }
    return std::to_string(static_cast<int>(key));
}

// For example, {3, Space, Down} followed by {7, A, Up} gives "3 Space+ 7 A-".
std::string toText(const Script &script)
{
    std::ostringstream text;
    for (const KeyEvent &event : script) {
        if (text.tellp() > 0)
            text << ' ';
        text << event.step << ' ' << keyName(event.key) << (event.move == Move::Down ? '+' : '-');
    }
    return text.str();
}

// Any bad word or a non-numeric step returns false and leaves script untouched; the stable sort
// orders events by step while keeping the text order of events on the same step.
bool fromText(const std::string &text, Script &script)
{
    std::istringstream words(text);
    Script parsed;
    int step = 0;
    std::string word;
    while (words >> step >> word) {
        if (word.size() < 2 || (word.back() != '+' && word.back() != '-'))
            return false;
        kv::KeyCode key = kv::KeyCode::Undefined;
        if (!keyFromName(word.substr(0, word.size() - 1), key))
            return false;
        parsed.push_back({step, key, word.back() == '+' ? Move::Down : Move::Up});
    }
    if (!words.eof())
        return false;
    std::stable_sort(parsed.begin(), parsed.end(),
                     [](const KeyEvent &a, const KeyEvent &b) { return a.step < b.step; });
    script = parsed;
    return true;
}

// Writes four entries per row, each row starting with indent; the trailing space is trimmed and a
// final newline added, and an empty script yields "".
std::string toTable(const Script &script, const std::string &indent)
{
    std::ostringstream table;
    int inRow = 0;
    for (const KeyEvent &event : script) {
        if (inRow == 0)
            table << indent;
        table << '{' << event.step << ", " << keyName(event.key) << ", " << (event.move == Move::Down ? "Down" : "Up")
              << "},";
        if (++inRow == 4) {
            table << '\n';
            inRow = 0;
        } else {
            table << ' ';
        }
    }
    std::string rows = table.str();
    while (!rows.empty() && rows.back() == ' ')
        rows.pop_back();
    if (!rows.empty() && rows.back() != '\n')
        rows += '\n';
    return rows;
}

// Returns the level of the first Checkpoint in the world, or 0 when there is none.
int checkpointLevel()
{
    const kv::ObjectList objects = kv::WorldManager::instance().getAllObjects();
    for (int i = 0; i < objects.getCount(); ++i) {
        if (const auto *checkpoint = dynamic_cast<const Checkpoint *>(objects.at(i)))
            return checkpoint->getLevel();
    }
    return 0;
}

bool winShown()
{
    const kv::ObjectList objects = kv::WorldManager::instance().getAllObjects();
    for (int i = 0; i < objects.getCount(); ++i) {
        if (objects.at(i)->getType() == "GameWin")
            return true;
    }
    return false;
}

Loss lossAt(float heroX, float heroY)
{
    // A step moves the hero at most 2 cells, a mole 0.3, an arrow 0.75.
    const kv::Box boundary = kv::WorldManager::instance().getBoundary();
    // A hero within 4 units of the right or bottom edge of the boundary counts as fallen.
    if (heroX > boundary.corner.x + boundary.width - 4 || heroY > boundary.corner.y + boundary.height - 4)
        return Loss::Fall;
    const kv::ObjectList objects = kv::WorldManager::instance().getAllObjects();
    for (int i = 0; i < objects.getCount(); ++i) {
        const kv::Object *object = objects.at(i);
        const kv::Box box = object->getBox();
        // Half the object's size plus margins; for a box 2 wide, reachX is 1 + 1.5 + 2.75 = 5.25.
        const float reachX = box.width / 2 + 1.5f + 2.75f;
        const float reachY = box.height / 2 + 1.5f + 2.75f;
        if (std::fabs(object->getPosition().x - heroX) > reachX || std::fabs(object->getPosition().y - heroY) > reachY)
            continue;
        // The first mole or arrow within reach decides the cause; if none is near, the loss is
        // Other.
        if (object->getType() == "Mole")
            return Loss::Mole;
        if (object->getType() == "Arrow")
            return Loss::Arrow;
    }
    return Loss::Other;
}

} // namespace kvplay
