#ifndef KV_MANAGER_H
#define KV_MANAGER_H

#include <string>

namespace kv {

/// Base of every engine service. Each manager is a process-wide singleton
/// reached through its class's static instance().
class Manager {
public:
    Manager() = default;
    virtual ~Manager();

    Manager(const Manager &) = delete;
    Manager &operator=(const Manager &) = delete;

    /// Starts the service: 0 on success, -1 on failure.
    virtual int start();

    /// Stops the service.
    virtual void stop();

    void setType(const std::string &type);
    std::string getType() const;
    bool isStarted() const;

protected:
    void setStarted(bool started);

private:
    std::string type;
    bool started = false;
};

} // namespace kv

#endif
