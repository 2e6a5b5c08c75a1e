import { act, useState } from "react";
import { createRoot } from "react-dom/client";
import { afterEach, describe, expect, it, vi } from "vitest";
import { carryOverSignIn, readDrawnSignIn, SIGN_IN_DRAWN, SIGN_IN_SENT, STATIC_SIGN_IN } from "./drawn-sign-in";

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

const root = document.documentElement;
const FORM = '<form><input type="email" name="email"><input type="password" name="password"><input type="checkbox"><button type="submit">Entrar</button></form>';

/** The application's form over the same structure: React state, as a controlled form holds it. */
function AppForm({ onSend }: { onSend: (fields: { email: string; password: string }) => void }) {
  const [email, setEmail] = useState("");
  const [password, setPassword] = useState("");
  return (
    <form
      onSubmit={(event) => {
        event.preventDefault();
        onSend({ email, password });
      }}
    >
      <input type="email" name="email" value={email} onChange={(event) => setEmail(event.target.value)} />
      <input type="password" name="password" value={password} onChange={(event) => setPassword(event.target.value)} />
      <input type="checkbox" />
      <button type="submit">Entrar</button>
    </form>
  );
}

function drawnPage(): HTMLElement {
  const container = document.createElement("div");
  container.innerHTML = `<div ${STATIC_SIGN_IN}>${FORM}</div>`;
  document.body.append(container);
  root.setAttribute(SIGN_IN_DRAWN, "");
  return container;
}

function takeOver(container: HTMLElement, onSend = vi.fn()) {
  const drawn = readDrawnSignIn(container)!;
  const app = createRoot(container);
  act(() => app.render(<AppForm onSend={onSend} />));
  act(() => carryOverSignIn(container, drawn));
  return { onSend, unmount: () => act(() => app.unmount()) };
}

afterEach(() => {
  document.body.innerHTML = "";
  root.removeAttribute(SIGN_IN_DRAWN);
  root.removeAttribute(SIGN_IN_SENT);
});

describe("taking over the drawn sign-in page", () => {
  it("finds nothing when the document did not show it", () => {
    const container = drawnPage();
    root.removeAttribute(SIGN_IN_DRAWN);
    expect(readDrawnSignIn(container)).toBeNull();
    expect(readDrawnSignIn(document.createElement("div"))).toBeNull();
  });

  it("carries the typed values into the application's state, the check box, the focus and the caret", () => {
    const container = drawnPage();
    const [email, password, remember] = container.querySelectorAll("input");
    email!.value = "ana@demo.vorn.test";
    password!.value = "Demo12";
    remember!.checked = true;
    password!.focus();
    password!.setSelectionRange(2, 4);
    const { onSend, unmount } = takeOver(container);
    expect(container.querySelector(`[${STATIC_SIGN_IN}]`)).toBeNull();
    expect(root.hasAttribute(SIGN_IN_DRAWN)).toBe(false);
    const [newEmail, newPassword, newRemember] = container.querySelectorAll("input");
    expect(newRemember!.checked).toBe(true);
    expect(document.activeElement).toBe(newPassword);
    expect([newPassword!.selectionStart, newPassword!.selectionEnd]).toEqual([2, 4]);
    expect(newEmail!.value).toBe("ana@demo.vorn.test");
    // the values reached React's state, not only the elements
    act(() => container.querySelector("form")!.requestSubmit());
    expect(onSend).toHaveBeenCalledWith({ email: "ana@demo.vorn.test", password: "Demo12" });
    unmount();
  });

  it("sends the form the visitor sent before the application was in, once, with the carried values", () => {
    const container = drawnPage();
    container.querySelector<HTMLInputElement>('input[name="email"]')!.value = "ana@demo.vorn.test";
    root.setAttribute(SIGN_IN_SENT, "");
    const { onSend, unmount } = takeOver(container);
    expect(onSend).toHaveBeenCalledTimes(1);
    expect(onSend).toHaveBeenCalledWith({ email: "ana@demo.vorn.test", password: "" });
    expect(root.hasAttribute(SIGN_IN_SENT)).toBe(false);
    unmount();
  });

  it("sends nothing and moves no focus when nothing was done", () => {
    const container = drawnPage();
    const { onSend, unmount } = takeOver(container);
    expect(onSend).not.toHaveBeenCalled();
    expect(document.activeElement).toBe(document.body);
    unmount();
  });
});
