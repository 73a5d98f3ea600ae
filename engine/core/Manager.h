#ifndef KV_MANAGER_H
#define KV_MANAGER_H

#include <string>

/// The kv engine: its managers, the world's objects, events, sprites and the
/// types they share (kv::Vector, kv::Box, kv::Color, kv::KeyCode, ...).
/// The main page explains the frame, who owns what and the coordinates.
namespace kv {

/// Base of every engine service. Each manager is a process-wide singleton
/// reached through its class's static instance().
class Manager {
public:
    /// A stopped manager without a type.
    Manager() = default;
    virtual ~Manager();

    Manager(const Manager &) = delete;
    Manager &operator=(const Manager &) = delete;

    /// Starts the service: 0 on success, -1 on failure.
    [[nodiscard]] virtual int start();

    /// Stops the service.
    virtual void stop();

    /// Names the manager, e.g. "WorldManager".
    void setType(const std::string &type);
    /// The manager's name.
    std::string getType() const;
    /// True between a successful start() and stop().
    bool isStarted() const;

protected:
    /// Records whether the service runs; start() and stop() of the base do it.
    void setStarted(bool started);

private:
    std::string type;
    bool started = false;
};

} // namespace kv

#endif
