#ifndef CATCH_DROP_H
#define CATCH_DROP_H

#include <kv/Object.h>

// Something falling from the top: caught when it touches the paddle, missed
// when it falls out of the world. Either way every object hears of it through
// a view event, "Caught" or "Missed".
class Drop : public kv::Object {
public:
    explicit Drop(float x);
    int handleEvent(const kv::Event *event) override;

private:
    void finish(const char *outcome);
};

#endif
