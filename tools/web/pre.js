// Runs before the game starts, inside the generated loader.
//
// Saved progress lives in /save, an IndexedDB-backed folder shared by every
// tab of the game. Each tab fetches it before main() runs. A save (asked by
// the game through Module.tidySaveStore) takes the browser's lock on the
// saved files, fetches them again, lets the game lay its changes over them
// (tidy_web_save_now), writes them back and tells the other tabs, which
// fetch them in turn (tidy_web_store_changed): so no tab undoes another's
// changes. The store writes a temporary file and renames it, and IndexedDB
// writes in one transaction, so the stored copy is always a whole save.
(function () {
  var LOCK = 'tidy-rooms-save';
  var channel = typeof BroadcastChannel === 'function' ? new BroadcastChannel('tidy-rooms-save') : null;

  // task(done) runs while this tab holds the lock; done() lets it go. Web
  // Locks exist only in secure contexts (https, localhost); elsewhere tabs
  // still merge, without the lock.
  function locked(task) {
    if (navigator.locks && navigator.locks.request) {
      navigator.locks.request(LOCK, function () { return new Promise(function (resolve) { task(resolve); }); });
    } else {
      task(function () {});
    }
  }
  function fetchSaved(then) {
    FS.syncfs(true, function (err) {
      if (err) console.warn('Saved progress could not be read from the browser storage (' + err + ')');
      then(!err);
    });
  }

  Module['preRun'] = Module['preRun'] || [];
  var mounted = false;
  Module['preRun'].push(function () {
    FS.mkdir('/save');
    mounted = true;
    FS.mount(IDBFS, {}, '/save');
    addRunDependency('tidy-save');
    locked(function (done) {
      fetchSaved(function () {
        done();
        removeRunDependency('tidy-save');
      });
    });
  });

  // Module.tidySaving tells whether a save is still on its way (tests wait
  // for it before a reload).
  var inFlight = 0;
  Module['tidySaving'] = false;
  Module['tidySaveStore'] = function () {
    inFlight++;
    Module['tidySaving'] = true;
    locked(function (done) {
      fetchSaved(function () {
        var result = Module['_tidy_web_save_now']();
        FS.syncfs(false, function (err) {
          if (err) console.error('Saved progress could not be written to the browser storage: ' + err);
          else if (result === 2 && channel) channel.postMessage('saved');
          done();
          Module['tidySaving'] = --inFlight > 0;
        });
      });
    });
  };

  if (channel) {
    channel.onmessage = function () {
      if (!mounted) return;  // this tab fetches the files at its start anyway
      locked(function (done) {
        fetchSaved(function (ok) {
          if (ok && Module['_tidy_web_store_changed']) Module['_tidy_web_store_changed']();
          done();
        });
      });
    };
  }
})();
