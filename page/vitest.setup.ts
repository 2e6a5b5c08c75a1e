import { cleanup, configure } from "@testing-library/react";
import { afterEach } from "vitest";
import { loadDefaultLanguageFile } from "./core/translations/translations";

// The signed-in screens draw once the default language's whole file is in (the
// page loads it with them): the tests of those screens start with it too.
await loadDefaultLanguageFile();

// jsdom has no layout: the one-time-code input probes the point under its badge.
if (typeof document !== "undefined" && typeof document.elementFromPoint !== "function") {
  document.elementFromPoint = () => null;
}

// jsdom has no media queries: a window of jsdom's width (1024 px) matches none.
if (typeof window !== "undefined" && typeof window.matchMedia !== "function") {
  window.matchMedia = ((media: string) => ({
    matches: false,
    media,
    onchange: null,
    addEventListener: () => undefined,
    removeEventListener: () => undefined,
    addListener: () => undefined,
    removeListener: () => undefined,
    dispatchEvent: () => false,
  })) as typeof window.matchMedia;
}

// jsdom has no layout: popovers and command lists observe their size and scroll their highlighted row into view.
if (typeof window !== "undefined") {
  globalThis.ResizeObserver ??= class {
    observe() {}
    unobserve() {}
    disconnect() {}
  };
  Element.prototype.scrollIntoView ??= () => undefined;
  // the editor measures its caret as it takes the focus back
  Range.prototype.getBoundingClientRect ??= () => new DOMRect();
  Range.prototype.getClientRects ??= () => [] as unknown as DOMRectList;
}

// jsdom has no CSS namespace: the workspace tabs find their active tab by an escaped key.
if (typeof window !== "undefined") {
  const css = (globalThis.CSS ??= {} as typeof CSS);
  css.escape ??= (value: string) => value.replace(/[^\w-]/g, (character) => `\\${character}`);
}

// Unmount what a test rendered so portals and body styles do not leak into the next.
afterEach(() => cleanup());

// Waits end on what they wait for; the limit only stops a stuck test, and a
// loaded machine needs more than the library's one second to render.
configure({ asyncUtilTimeout: 30_000 });
