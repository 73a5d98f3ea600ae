#ifndef KV_WEB_KEYS_H
#define KV_WEB_KEYS_H

namespace kv::web::keys {

/// How many numeric SFML key codes there are, the same in SFML 2.5 and 3.
inline constexpr int COUNT = 101;

/// The numeric SFML key code of a GLFW key, as a desktop key press reports it; -1 for none.
[[nodiscard]] int sfmlCodeOf(int glfwKey);

/// The numeric SFML mouse button of a GLFW button (left 0, right 1, middle 2, extras 3 and 4).
[[nodiscard]] int sfmlButtonOf(int glfwButton);

} // namespace kv::web::keys

#endif
