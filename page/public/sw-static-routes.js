// The build's own files (content-hashed, precached at install) are answered by the browser straight from
// the worker's cache, without waking the worker's fetch handler for each: on a start that loads a couple
// of hundred of them, that handler's work shares the cores with the page. A file not in the cache goes to
// the network, as the handler would send it. Browsers without static routes keep the handler.
globalThis.addEventListener("install", (event) => {
  if (typeof event.addRoutes !== "function") return;
  event.waitUntil(event.addRoutes({ condition: { urlPattern: "/assets/*" }, source: "cache" }).catch(() => undefined));
});
