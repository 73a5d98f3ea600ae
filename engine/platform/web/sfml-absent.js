// The public headers hold the display's font and each sound's buffer in
// SFML's types. In the browser none is ever made (the page draws and plays
// them itself), yet their owners' destructors still name these destructors,
// which no SFML library brings here: reaching one would be a fault.
mergeInto(LibraryManager.library, {
  _ZN2sf4FontD1Ev: function () { abort('sf::Font is never made in the browser'); },
  _ZN2sf11SoundBufferD1Ev: function () { abort('sf::SoundBuffer is never made in the browser'); },
});
