// JavaScript the game's C++ calls in the browser (linked with --js-library).
mergeInto(LibraryManager.library, {
  // Browsers keep sound off until the player touches, clicks or types; each
  // such gesture wakes the game's audio until it runs, so nothing played
  // after the first gesture is lost. SDL's audio backend itself calls
  // autoResumeAudioContext and dynCall from its JavaScript.
  tidy_web_wake_audio_on_gestures__deps: ['$autoResumeAudioContext', '$dynCall'],
  tidy_web_wake_audio_on_gestures: function () {
    function wake() {
      var ctx = Module['SDL2'] && Module['SDL2'].audioContext;
      if (ctx && ctx.state !== 'running') ctx.resume();
    }
    ['pointerup', 'touchend', 'mousedown', 'keydown'].forEach(function (type) {
      window.addEventListener(type, wake, { capture: true, passive: true });
    });
  },

  // Replaces emscripten's own: SDL sizes the canvas's backing store as its
  // CSS size times this ratio, at start and at every resize. The page may
  // choose fewer pixels than the device has (Module.tidyPixelRatio, see
  // index.html); the browser then scales the picture up to the screen.
  emscripten_get_device_pixel_ratio__sig: 'd',
  emscripten_get_device_pixel_ratio: function () {
    if (typeof Module['tidyPixelRatio'] === 'function') return Module['tidyPixelRatio']();
    return (typeof devicePixelRatio === 'number' && devicePixelRatio) || 1.0;
  },
});
