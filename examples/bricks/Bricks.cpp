/*
 * Builds one round of a Breakout game: settings and sprite loading come first, then populateBricks
 * sizes the world to the visible cells and creates the bricks, two score views, the paddle, the
 * ball and a referee. The ball changes the score only by broadcasting view events: Bricks with +1
 * for each brick knocked out, and Balls with -1 for each ball lost. The referee counts those
 * events to decide when the round ends, turns clicks and keys into serve and pause calls on the
 * ball, and ends the round through the game manager's finished flag.
 */
#include "Bricks.h"

#include <kv/DisplayManager.h>
#include <kv/EventClose.h>
#include <kv/EventCollision.h>
#include <kv/EventOut.h>
#include <kv/EventStep.h>
#include <kv/EventView.h>
#include <kv/GameManager.h>
#include <kv/ResourceManager.h>
#include <kv/Sprite.h>
#include <kv/ViewObject.h>
#include <kv/WorldManager.h>

#include <algorithm>
#include <cmath>

namespace {

const float PADDLE_ROW_FROM_BOTTOM = 2.0f;
const float PADDLE_SPEED = 1.5f; // columns per step, steered by keys
const float WHEEL_NUDGE = 4.0f;  // columns per notch of the wheel
const float BALL_SPEED = 0.5f;   // columns per step across
const int AUTO_SERVE_STEPS = 45; // an unserved ball goes by itself after this
const int BRICK_ROWS = 5;
const float FIRST_BRICK_ROW = 5.0f; // below the scores
// Balls per round: the referee's starting count and the Balls score's first value.
const int BALLS = 3;
const char *const BRICKS_LABEL = "Bricks";
const char *const BALLS_LABEL = "Balls";

// Read at each call, so anything placed with it must come after populateBricks sets the boundary.
kv::Box world() { return kv::WorldManager::instance().getBoundary(); }

// Rows per step that look as fast on the screen as a column per step does
// across: cells are taller than they are wide.
float rowsFor(float columns) { return columns / kv::DisplayManager::instance().getCellAspect(); }

// Places a labelled score view on row 1, starting at value; x is in view-object cells, and the
// pointer is not kept.
void addScore(const char *label, int value, float x)
{
    auto *score = new kv::ViewObject;
    score->setLabel(label);
    score->setValue(value);
    score->setPosition(kv::Vector(x, 1));
}

} // namespace

kv::Settings bricksSettings(const std::string &assetFolder)
{
    kv::Settings settings;
    settings.title = "kv Bricks";
    settings.gameName = "bricks"; // recordings of another game are refused
    settings.pictureWidth = 960;
    settings.pictureHeight = 540;
    settings.columns = 120;
    settings.rows = 30;
    settings.fitGridToPicture(); // cells of 8 × 18 pixels, every one of them seen
    settings.fontFile = "bricks-font.ttf";
    settings.logFile = "bricks.log";
    settings.resourceFolder = assetFolder;
    settings.pointerVisible = true;
    settings.fullInput = true;
    return settings;
}

int loadBricks()
{
    kv::ResourceManager &resources = kv::ResourceManager::instance();
    // Each sprite is read from name.txt and registered under name; the first failure returns -1 at
    // once.
    for (const char *name : {"paddle", "ball", "brick"})
        if (resources.loadSprite(std::string(name) + ".txt", name) != 0)
            return -1;
    return 0;
}

// ---- Paddle ----------------------------------------------------------------

Paddle::Paddle()
{
    setSprite("paddle");
    setType("Paddle");
    setPosition(kv::Vector(world().width / 2, world().height - PADDLE_ROW_FROM_BOTTOM));
}

int Paddle::handleEvent(const kv::Event *event)
{
    if (event->getType() == kv::MOUSE_EVENT)
        return follow(*static_cast<const kv::EventMouse *>(event));
    if (event->getType() == kv::KEYBOARD_EVENT)
        return steer(*static_cast<const kv::EventKeyboard *>(event));
    // Key steering moves the paddle by velocity, which can carry it past the sides, so every step
    // pulls it back inside.
    if (event->getType() == kv::STEP_EVENT) {
        keepInside();
        return 1;
    }
    return 0;
}

int Paddle::follow(const kv::EventMouse &mouse)
{
    kv::Vector where = getPosition();
    // A move puts the paddle under the pointer: pixel 400 with 8-pixel cells and the view at
    // column 0 gives column 50. A wheel notch moves it 4 columns, to the left for a negative
    // delta.
    if (mouse.getMouseAction() == kv::MouseAction::Moved) {
        // Picture pixels to cells: one cell is getCellWidth() pixels wide.
        where.x = mouse.getMousePosition().x / kv::DisplayManager::instance().getCellWidth()
                  + kv::WorldManager::instance().getView().corner.x;
    } else if (mouse.getMouseAction() == kv::MouseAction::Wheel) {
        where.x += WHEEL_NUDGE * mouse.getWheelDelta();
    } else {
        // Clicks and other mouse actions leave the paddle where it is.
        return 0;
    }
    setPosition(where);
    keepInside();
    return 1;
}

int Paddle::steer(const kv::EventKeyboard &key)
{
    // A press gives the steering speed and a release gives 0, so letting go of any steering key
    // stops the paddle.
    const float speed = key.getKeyAction() == kv::KeyAction::Pressed ? PADDLE_SPEED : 0.0f;
    switch (key.getKey()) {
    case kv::KeyCode::A:
    case kv::KeyCode::ArrowLeft: setVelocity(kv::Vector(-speed, 0)); return 1;
    case kv::KeyCode::D:
    case kv::KeyCode::ArrowRight: setVelocity(kv::Vector(speed, 0)); return 1;
    default: return 0;
    }
}

void Paddle::keepInside()
{
    // The clamp keeps the whole sprite in the world: with 120 columns and a 10-wide paddle, the
    // centre stays between 5 and 115.
    const float half = getBox().width / 2;
    kv::Vector where = getPosition();
    where.x = std::clamp(where.x, half, world().width - half);
    if (where.x != getPosition().x)
        setPosition(where);
}

// ---- Ball ------------------------------------------------------------------

Ball::Ball(const Paddle *paddle) : paddle(paddle)
{
    setSprite("ball");
    setType("Ball");
    setSolidness(kv::Solidness::Passable);
    setAltitude(3);
    // The paddle must already be placed, because the ball starts one row above its centre.
    rideOnPaddle();
}

void Ball::serve()
{
    // A second serve would reset the direction of a moving ball, so the method returns early.
    if (served)
        return;
    served = true;
    setVelocity(kv::Vector(BALL_SPEED, -rowsFor(BALL_SPEED)));
}

void Ball::togglePause()
{
    // A ball on the paddle has no velocity to keep, so pausing it does nothing.
    if (!served)
        return;
    paused = !paused;
    if (paused) {
        pausedVelocity = getVelocity();
        setVelocity(kv::Vector());
    } else {
        setVelocity(pausedVelocity);
    }
}

int Ball::handleEvent(const kv::Event *event)
{
    if (event->getType() == kv::STEP_EVENT)
        return step();
    if (event->getType() == kv::COLLISION_EVENT) {
        const auto *hit = static_cast<const kv::EventCollision *>(event);
        // Either side of the collision may be this ball; bounceOff gets the other object.
        return bounceOff(hit->getMovingObject() == this ? hit->getOtherObject() : hit->getMovingObject());
    }
    if (event->getType() == kv::OUT_EVENT) {
        // Any exit from the world counts as a lost ball, and step turns the ball back only at the
        // sides and the top.
        lose();
        return 1;
    }
    return 0;
}

int Ball::step()
{
    // Cleared each step so that bounceOff turns the ball at most once per step, even when it
    // touches two bricks at once.
    bouncedThisStep = false;
    if (!served) { // rides on the paddle
        rideOnPaddle();
        return 1;
    }
    // The sides and the top send it back; the bottom lets it go.
    kv::Vector velocity = getVelocity();
    const kv::Vector next(getPosition().x + velocity.x, getPosition().y + velocity.y);
    // The test uses the next position, half a cell inside each edge, so the ball turns before it
    // would leave the world.
    if (next.x < 0.5f || next.x > world().width - 0.5f)
        velocity.x = -velocity.x;
    if (next.y < 0.5f)
        velocity.y = -velocity.y;
    setVelocity(velocity);
    return 1;
}

int Ball::bounceOff(kv::Object *other)
{
    // While the ball is paused, nothing is knocked out or bounced.
    if (bouncedThisStep || paused)
        return 0;
    kv::Vector velocity = getVelocity();
    if (other->getType() == "Brick") {
        kv::WorldManager::instance().markForDeletion(other);
        kv::WorldManager::instance().broadcast(kv::EventView(BRICKS_LABEL, 1));
        velocity.y = -velocity.y;
    } else if (other->getType() == "Paddle" && velocity.y > 0) {
        // Off the paddle's ends it goes out wider than off its middle.
        const float offset = (getPosition().x - other->getPosition().x) / (other->getBox().width / 2);
        // offset runs from -1 at the paddle's left end to 1 at its right end. Doubled and clamped,
        // it scales BALL_SPEED: the middle gives 0, halfway out gives 0.5, and an end gives 1
        // column per step.
        velocity.x = BALL_SPEED * std::clamp(2 * offset, -2.0f, 2.0f);
        // A near-vertical bounce is widened to a quarter of BALL_SPEED; an exact 0 goes right at
        // 0.125.
        if (std::fabs(velocity.x) < BALL_SPEED / 4)
            velocity.x = velocity.x < 0 ? -BALL_SPEED / 4 : BALL_SPEED / 4;
        velocity.y = -rowsFor(BALL_SPEED);
    } else {
        // Other objects, and a paddle touched while the ball is already rising, leave the ball's
        // course unchanged.
        return 0;
    }
    bouncedThisStep = true;
    setVelocity(velocity);
    return 1;
}

void Ball::lose()
{
    // The ball returns to the paddle unserved; the referee's idle count serves it again if the
    // player does not.
    served = false;
    setVelocity(kv::Vector());
    rideOnPaddle();
    kv::WorldManager::instance().broadcast(kv::EventView(BALLS_LABEL, -1));
}

void Ball::rideOnPaddle() { setPosition(kv::Vector(paddle->getPosition().x, paddle->getPosition().y - 1)); }

// ---- Brick -----------------------------------------------------------------

Brick::Brick()
{
    setSprite("brick");
    setType("Brick");
}

// ---- Referee ---------------------------------------------------------------

Referee::Referee(Ball *ball, int bricks, int frames) : ball(ball), framesLeft(frames)
{
    setType("Referee");
    setSolidness(kv::Solidness::Intangible);
    round.bricksLeft = bricks;
    round.ballsLeft = BALLS;
}

int Referee::handleEvent(const kv::Event *event)
{
    const std::string type = event->getType();
    if (type == kv::STEP_EVENT)
        return step();
    // Closing the window ends the round as a quit.
    if (type == kv::CLOSE_EVENT) {
        end(true);
        return 1;
    }
    if (type == kv::VIEW_EVENT) {
        const auto *view = static_cast<const kv::EventView *>(event);
        // Bricks events count hits up and remaining bricks down by the same value; Balls events
        // add their value, -1 for a lost ball.
        if (view->getLabel() == BRICKS_LABEL) {
            round.bricksHit += view->getValue();
            round.bricksLeft -= view->getValue();
        } else if (view->getLabel() == BALLS_LABEL) {
            round.ballsLeft += view->getValue();
        }
        // Either count reaching 0 ends the round without a quit: with 3 balls, the third Balls -1
        // leaves 0.
        if (round.bricksLeft <= 0 || round.ballsLeft <= 0)
            end(false);
        return 1;
    }
    if (type == kv::MOUSE_EVENT) {
        const auto *mouse = static_cast<const kv::EventMouse *>(event);
        if (mouse->getButton() == kv::MouseButton::Left && mouse->getMouseAction() == kv::MouseAction::Released)
            ball->serve();
        else if (mouse->getButton() == kv::MouseButton::Right && mouse->getMouseAction() == kv::MouseAction::Clicked)
            ball->togglePause();
        return 1;
    }
    if (type == kv::KEYBOARD_EVENT) {
        const auto *key = static_cast<const kv::EventKeyboard *>(event);
        // Releases are ignored; any other pressed key is still reported as handled.
        if (key->getKeyAction() != kv::KeyAction::Pressed)
            return 0;
        if (key->getKey() == kv::KeyCode::Space)
            ball->serve();
        else if (key->getKey() == kv::KeyCode::Q)
            end(true);
        return 1;
    }
    return 0;
}

int Referee::step()
{
    ++round.steps;
    // Counts consecutive steps without a served ball; a serve makes isServed true, so the next
    // step resets the count to 0.
    idleSteps = ball->isServed() ? 0 : idleSteps + 1;
    if (idleSteps >= AUTO_SERVE_STEPS)
        ball->serve();
    // Starting from 0, the count goes negative at once and never reaches 0, so such a round has no
    // time limit.
    if (--framesLeft == 0)
        end(false);
    return 1;
}

void Referee::end(bool quit)
{
    // A quit stays set once given, so a later end(false) in the same round cannot clear it.
    round.quit = round.quit || quit;
    kv::GameManager::instance().setFinished(true);
}

Referee *populateBricks(int frames)
{
    // The world is exactly what the picture shows.
    const kv::DisplayManager &display = kv::DisplayManager::instance();
    const float columns = static_cast<float>(display.getVisibleColumns());
    kv::WorldManager::instance().setBoundary(
        kv::Box(kv::Vector(0, 0), columns, static_cast<float>(display.getVisibleRows())));

    // Bricks one column apart, centred across the world.
    const kv::Sprite *brickSprite = kv::ResourceManager::instance().getSprite("brick");
    // A missing brick sprite falls back to 10 columns, so the layout is still defined.
    const float brickWidth = brickSprite ? static_cast<float>(brickSprite->getWidth()) : 10.0f;
    // Bricks sit one column apart with at least a column spare: 120 columns and 10-wide bricks
    // give floor(118 / 11) = 10 per row.
    const int perRow = static_cast<int>((columns - 2) / (brickWidth + 1));
    // left is the first brick's centre: (120 - 110 + 1) / 2 + 5 = 10.5, so the row spans 5.5 to
    // 114.5, with 5.5 columns free on each side.
    const float left = (columns - static_cast<float>(perRow) * (brickWidth + 1) + 1) / 2 + brickWidth / 2;
    for (int row = 0; row < BRICK_ROWS; ++row)
        for (int i = 0; i < perRow; ++i)
            (new Brick)->setPosition(
                kv::Vector(left + static_cast<float>(i) * (brickWidth + 1), FIRST_BRICK_ROW + static_cast<float>(row)));

    // View objects count their own, wider cells.
    const float scoreColumns = static_cast<float>(display.getVisibleColumns(kv::VIEW_CELL_SCALE));
    addScore(BRICKS_LABEL, 0, scoreColumns / 4);
    addScore(BALLS_LABEL, BALLS, 3 * scoreColumns / 4);
    // The paddle must exist before the ball, because the ball's constructor reads the paddle's
    // position.
    auto *paddle = new Paddle;
    // The brick count is 5 rows times perRow, which is 50 in the example above.
    return new Referee(new Ball(paddle), BRICK_ROWS * perRow, frames);
}
