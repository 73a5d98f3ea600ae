/*
 * Lifecycle bookkeeping shared by every manager: start() and stop() only set the flag isStarted()
 * reports, and the type is a stored name.
 */
#include "Manager.h"

namespace kv {

Manager::~Manager() { started = false; }

int Manager::start()
{
    started = true;
    return 0;
}

void Manager::stop() { started = false; }

void Manager::setType(const std::string &newType) { type = newType; }

std::string Manager::getType() const { return type; }

bool Manager::isStarted() const { return started; }

void Manager::setStarted(bool value) { started = value; }

} // namespace kv
