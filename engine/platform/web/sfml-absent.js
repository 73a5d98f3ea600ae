// The public header of the display holds its font in SFML's type. In the
// browser none is ever made (the page draws the glyphs itself), yet its
// owner's destructor still names this destructor, which no SFML library
// brings here: reaching it would be a fault.
mergeInto(LibraryManager.library, {
  _ZN2sf4FontD1Ev: function () { abort('sf::Font is never made in the browser'); },
});
