// Runs before the game starts, inside the generated loader.
//
// Saved progress lives in /save, an IndexedDB-backed folder: it is read in
// before main() runs, and written out after every save of the settings
// store. The store itself writes a temporary file and renames it, so the
// copy in IndexedDB (written in one transaction) is always a whole save.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  FS.mkdir('/save');
  FS.mount(IDBFS, {}, '/save');
  addRunDependency('tidy-save');
  FS.syncfs(true, function (err) {
    if (err) console.warn('Saved progress could not be read from the browser storage (' + err + '); starting afresh');
    removeRunDependency('tidy-save');
  });
});

// One write at a time; a save during a write is written right after it.
// Module.tidySaving tells whether a save is still on its way.
(function () {
  var again = false;
  Module['tidySaving'] = false;
  Module['tidyPersist'] = function persist() {
    if (Module['tidySaving']) { again = true; return; }
    Module['tidySaving'] = true;
    FS.syncfs(false, function (err) {
      Module['tidySaving'] = false;
      if (err) console.error('Saved progress could not be written to the browser storage: ' + err);
      if (again) { again = false; persist(); }
    });
  };
})();
