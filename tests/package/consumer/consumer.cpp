// A ball that rolls right one cell a frame, for five frames: prints where it
// ended and exits 0 when that is where it should be.
#include <kv/GameManager.h>
#include <kv/Object.h>
#include <kv/Version.h>
#include <kv/WorldManager.h>

#include <cstdio>

class Ball : public kv::Object {
public:
    Ball() { setVelocity(kv::Vector(1, 0)); }
};

int main()
{
    kv::GameManager &game = kv::GameManager::instance();
    kv::WorldManager::instance().setBoundary(kv::Box(kv::Vector(0, 0), 160, 100));
    if (game.start() != 0)
        return 1;
    auto *ball = new Ball;
    for (int frame = 0; frame < 5; ++frame)
        game.runFrame();
    const float x = ball->getPosition().x;
    game.stop();
    std::printf("consumer: kv %s (%d.%d), ball at %.1f\n", kv::VERSION, KV_VERSION_MAJOR, KV_VERSION_MINOR, x);
    return x == 5.0f ? 0 : 1;
}
