// The page's host: the game's requests arrive at
// window.tomatoHost.call(method, ...args) (no arguments, or three strings).
// A publisher's page replaces window.tomatoHost with its own object, before
// or after this file (each request looks it up), and sends its callbacks with
// window.tomato.send(objectName, methodName, value), for example
// window.tomato.send('ADSS', 'AddProp_CallBack', '') after a watched
// rewarded ad. A host that throws costs the request, nothing more. A value
// reaches the game cut to 256 bytes of UTF-8, between characters.
//
// Without one, this default hands every request to the page's own stand-in:
// a pretend rewarded ad with a countdown, the exit prompt, notices, and the
// program's service values, or those of a host.json put beside the page.
'use strict';
window.tomatoHost = window.tomatoHost || {
  call(method, ...args) {
    window.tomato.standIn(method, ...args);
  },
};
