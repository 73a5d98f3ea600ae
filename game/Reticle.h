#ifndef KAVRIN_RETICLE_H
#define KAVRIN_RETICLE_H

#include "Object.h"
#include "ObjectRef.h"

/// An aiming marker that follows the mouse pointer. It sits above the layers
/// the world draws, so it shows only when its owner draws it.
class Reticle : public kv::Object {
public:
    Reticle();

    /// A new reticle for the hero or the bar, drawn once as they do when made.
    static kv::ObjectRef makeForOwner();

    /// Takes the pointer position of a mouse move: 1; 0 for anything else.
    int handleEvent(const kv::Event *event) override;

    /// Draws a red "+" at the reticle's position: 0.
    int draw() override;
};

#endif
