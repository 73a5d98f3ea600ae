#ifndef KAVRIN_WORLD_HELPERS_H
#define KAVRIN_WORLD_HELPERS_H

#include "Event.h"
#include "Object.h"
#include "ObjectList.h"

#include <string>

/// Hands the event to every object of a copy of the world's list, in list
/// order: objects created meanwhile miss it, objects removed meanwhile still get it.
void sendToAllObjects(const kv::Event &event);

/// The last object of this type in the world's list, or null.
kv::Object *lastObjectOfType(const std::string &type);

/// True when the list is not empty and its first object has this type.
bool firstIsOfType(const kv::ObjectList &objects, const std::string &type);

/// True when either object of a collision has this type.
bool eitherIsOfType(const kv::Object *a, const kv::Object *b, const std::string &type);

/// True when the object with this id is still alive: in the world, or taken
/// out of it and not yet deleted. Safe for a pointer to a deleted object.
bool objectExists(const kv::Object *object, int id);

/// An enemy's touch: when one object of the collision is a hero with lives
/// left (the moving object is tested first), every object gets an out event.
void strikeHero(const kv::Object *moving, const kv::Object *other);

/// Counts an object's lifetime down on a step event and marks the object for
/// deletion once it is used up: 1 for a step event, 0 for any other.
int countDownLifetime(kv::Object *object, int &lifetime, const kv::Event *event);

/// Decrements a step counter that may run down for ever, without wrapping.
void countDown(int &counter);

#endif
