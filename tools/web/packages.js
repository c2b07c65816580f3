// Runs before the game starts, inside the generated loader (--pre-js).
//
// The first download carries what the splash needs; the home screen's and
// the map's files, the rooms and the music come afterwards, one package at
// a time in the order /assets/packages.json lists them (tools/web/pack.py
// writes it). The screens' packages (marked "start") are fetched at once,
// while the splash fills its bar; the game opens a screen once its package
// is here.
// A package's files are written into the game's assets folder only once all
// of its bytes are here, so the game never sees half a room. The game asks
// how far each one is (Module.tidyPackages[i]: received bytes, here).
// (After main: the first download's files are put in place by preRun
// steps that may come after this file's.)
Module['tidyPackages'] = [];
Module['postRun'] = Module['postRun'] || [];
Module['postRun'].push(function () {
  var list;
  try {
    list = JSON.parse(FS.readFile('/assets/packages.json', { encoding: 'utf8' })).packages;
  } catch (e) {
    if (Module['tidyStartPackagesHere']) Module['tidyStartPackagesHere']();
    return;  // everything came in the first download
  }
  var state = list.map(function (p) { return { name: p.name, bytes: p.bytes, received: 0, here: false }; });
  Module['tidyPackages'] = state;
  var RETRY_MS = 3000;

  function place(p, bytes) {
    p.files.forEach(function (f) {
      var path = '/assets/' + f.path;
      FS.mkdirTree(path.slice(0, path.lastIndexOf('/')));
      FS.writeFile(path, bytes.subarray(f.offset, f.offset + f.size));
    });
  }

  // Resolves once package i is in place; a failed fetch (the line gone) is
  // tried again a little later, from where the list stands.
  function fetchOne(i) {
    var p = list[i], s = state[i];
    s.received = 0;
    return fetch(p.url).then(function (response) {
      if (!response.ok) throw new Error('HTTP ' + response.status);
      var reader = response.body.getReader(), chunks = [];
      function next() {
        return reader.read().then(function (r) {
          if (r.done) return;
          chunks.push(r.value);
          s.received += r.value.length;
          return next();
        });
      }
      return next().then(function () {
        if (s.received !== p.bytes) throw new Error(s.received + ' bytes instead of ' + p.bytes);
        var bytes = new Uint8Array(p.bytes), at = 0;
        chunks.forEach(function (c) { bytes.set(c, at); at += c.length; });
        place(p, bytes);
        s.here = true;
      });
    }).catch(function (err) {
      console.warn('The game\'s package ' + p.name + ' could not be fetched (' + err.message + '); trying again');
      return new Promise(function (resolve) { setTimeout(resolve, RETRY_MS); }).then(function () { return fetchOne(i); });
    });
  }

  // Then index.html holds the fetches back until its service worker keeps
  // what comes (Module.tidyPackagesMayStart), so that every room is there
  // offline; the worker keeps the start packages itself when it installs,
  // told of them by Module.tidyStartPackagesHere.
  var i = 0;
  function starting() { return i < list.length && list[i].start ? fetchOne(i++).then(starting) : Promise.resolve(); }
  function more() { if (i < list.length) fetchOne(i++).then(more); }
  starting().then(function () {
    if (Module['tidyStartPackagesHere']) Module['tidyStartPackagesHere']();
    return Module['tidyPackagesMayStart'];
  }).then(more, more);
});
