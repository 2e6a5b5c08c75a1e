import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { SIGN_IN_DRAWN, SIGN_IN_SENT } from "../core/boot/drawn-sign-in";
import { STATIC_SIGN_IN_GATE, withStaticSignIn } from "./static-sign-in";

const COMPANY = "8f2c4a6e-1b3d-4e5f-9a7b-0c1d2e3f4a5b";
const root = document.documentElement;

/** Runs the head's script as the document would, at `path` with `stored` in the local storage. */
function openAt(path: string, stored: Record<string, string> = {}) {
  window.history.replaceState(null, "", path);
  for (const [key, value] of Object.entries(stored)) localStorage.setItem(key, value);
  new Function(STATIC_SIGN_IN_GATE)();
}

beforeEach(() => {
  localStorage.clear();
  root.removeAttribute(SIGN_IN_DRAWN);
  root.removeAttribute(SIGN_IN_SENT);
  document.body.innerHTML = "";
});
afterEach(() => window.history.replaceState(null, "", "/"));

const session = { token: "t", user: '{"id":1}' };

describe("the head's script that shows the drawn sign-in page", () => {
  it.each<{ path: string; stored: Record<string, string>; shown: boolean }>([
    { path: "/login", stored: {}, shown: true },
    { path: "/login/", stored: {}, shown: true },
    { path: `/login/${COMPANY}`, stored: {}, shown: true },
    { path: "/login", stored: { i18nextLng: "pt-BR" }, shown: true },
    { path: "/", stored: {}, shown: true },
    // a session's first screen is the application's
    { path: "/login", stored: session, shown: false },
    { path: "/", stored: session, shown: false },
    { path: `/c/${COMPANY}/e/x/k`, stored: session, shown: false },
    // the address draws another page, or the sign-in page after another address's redirect
    { path: `/c/${COMPANY}/notes`, stored: {}, shown: false },
    { path: "/sign-up", stored: {}, shown: false },
    { path: "/forgot-password", stored: {}, shown: false },
    { path: "/login/a/b", stored: {}, shown: false },
    { path: "/index.html", stored: {}, shown: false },
    // drawn otherwise than in the document: another language, the sign-out notice above the form
    { path: "/login", stored: { i18nextLng: "en" }, shown: false },
    { path: "/login", stored: { messageLogout: "true" }, shown: false },
  ])("$path with $stored: shown $shown", ({ path, stored, shown }) => {
    openAt(path, stored);
    expect(root.hasAttribute(SIGN_IN_DRAWN)).toBe(shown);
    expect(window.location.pathname).toBe(shown && path === "/" ? "/login" : path);
  });

  it("keeps the address's search, and a refused storage shows nothing", () => {
    openAt("/login?redirect=%2Fc");
    expect(window.location.search).toBe("?redirect=%2Fc");
    root.removeAttribute(SIGN_IN_DRAWN);
    const storage = Object.getOwnPropertyDescriptor(window, "localStorage")!;
    Object.defineProperty(window, "localStorage", { configurable: true, get: () => { throw new Error("refused"); } });
    try {
      openAt("/login");
    } finally {
      Object.defineProperty(window, "localStorage", storage);
    }
    expect(root.hasAttribute(SIGN_IN_DRAWN)).toBe(false);
  });

  it("holds a send of the drawn form for the application, and no other form's", () => {
    document.body.innerHTML = withStaticSignIn('<div id="root"></div>', '<form id="drawn"><button>Entrar</button></form>') + '<form id="other"></form>';
    openAt("/login");
    const send = (id: string) => {
      const event = new Event("submit", { bubbles: true, cancelable: true });
      document.getElementById(id)!.dispatchEvent(event);
      return event.defaultPrevented;
    };
    expect(send("other")).toBe(false);
    expect(root.hasAttribute(SIGN_IN_SENT)).toBe(false);
    expect(send("drawn")).toBe(true);
    expect(root.hasAttribute(SIGN_IN_SENT)).toBe(true);
  });
});

describe("the drawn page in the host document", () => {
  it("fills the empty root, without the server renderer's scripts and boundary notes", () => {
    const html = withStaticSignIn(
      '<html><body><div id="root"></div></body></html>',
      '<div><script>theme()</script><!--$!--><template data-msg="client rendering"></template><!--/$--><p>$& $1</p></div>',
    );
    expect(html).toBe('<html><body><div id="root"><div data-static-sign-in><div><!--$!--><!--/$--><p>$& $1</p></div></div></div></body></html>');
  });

  it("refuses a document without an empty root", () => {
    expect(() => withStaticSignIn('<div id="root">x</div>', "<p></p>")).toThrow("the host document has no empty root element");
  });
});
