#ifndef KAVRIN_WORLD_HELPERS_H
#define KAVRIN_WORLD_HELPERS_H

#include "Event.h"
#include "Object.h"
#include "ObjectList.h"

#include <string>

/// The last object of this type in the world's list, or null.
kv::Object *lastObjectOfType(const std::string &type);

/// True when the list is not empty and its first object has this type.
bool firstIsOfType(const kv::ObjectList &objects, const std::string &type);

/// True when either object of a collision has this type.
bool eitherIsOfType(const kv::Object *a, const kv::Object *b, const std::string &type);

/// Counts an object's lifetime down on a step event and marks the object for
/// deletion once it is used up: 1 for a step event, 0 for any other.
int countDownLifetime(kv::Object *object, int &lifetime, const kv::Event *event);

/// Decrements a step counter that may run down for ever, without wrapping.
void countDown(int &counter);

#endif
